#include "engine/app/UiOverlay.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTexture.h"

namespace Engine {
namespace {

std::unique_ptr<Texture> ToTexture(const AlphaBitmap& bitmap) {
    return std::make_unique<Texture>(bitmap.Width, bitmap.Height, bitmap.ToWhiteRgba());
}

}  // namespace

UiOverlay::UiOverlay(const FontAtlas* font) : _sprites(ToTexture(SpriteAtlas::Shared().Bitmap())) {
    if (font != nullptr) {
        _font = ToTexture(font->Bitmap());
    }
}

UiOverlay::~UiOverlay() = default;

void UiOverlay::Draw(Renderer& renderer, float screenWidth, float screenHeight) {
    _drawList.Clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        canvas->BuildDrawList(screenWidth, screenHeight, _drawList);
    }
    _run.clear();
    uint32_t texture = 0;
    for (const auto& quad : _drawList.Quads) {
        if (quad.Texture != texture && !_run.empty()) {
            Flush(renderer, texture);
        }
        texture = quad.Texture;
        Vector2 max = quad.Position + quad.Size;
        _run.push_back(ScreenQuad{quad.Position, max, quad.UvMin, quad.UvMax,
                                  Color(quad.Color.r, quad.Color.g, quad.Color.b, quad.Color.a)});
    }
    if (!_run.empty()) {
        Flush(renderer, texture);
    }
}

void UiOverlay::Flush(Renderer& renderer, uint32_t texture) {
    const Texture* source = texture == UiTexture::Font ? _font.get() : _sprites.get();
    if (source != nullptr) {
        renderer.DrawScreenQuads(_run, source);
    }
    _run.clear();
}

}  // namespace Engine
