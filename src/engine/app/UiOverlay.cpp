/*
 * Turns the UI's draw list into renderer calls while keeping its painting order. Draw gathers
 * neighbouring quads of one texture into _run, and Flush sends that run as a single batch. Shapes
 * name the quad they come before, so Draw ends the run there and DrawShapes draws them in between;
 * the debug GUI goes last, on top. The lists are members, cleared and refilled on each use, and
 * the sprite texture stands in for ids that name no font.
 */
#include "engine/app/UiOverlay.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTexture.h"

namespace Engine {
namespace {

std::unique_ptr<Texture> ToTexture(const AlphaBitmap& bitmap) {
    return std::make_unique<Texture>(bitmap.Width, bitmap.Height, bitmap.ToWhiteRgba());
}

}  // namespace

// Without a font _font stays null, and Flush then drops the quads that ask for it.
UiOverlay::UiOverlay(const FontAtlas* font) : _sprites(ToTexture(SpriteAtlas::Shared().Bitmap())) {
    if (font != nullptr) {
        _font = ToTexture(font->Bitmap());
    }
}

// Defined here because the header only declares Texture, and unique_ptr needs the whole type to
// delete it.
UiOverlay::~UiOverlay() = default;

void UiOverlay::Draw(Renderer& renderer, float screenWidth, float screenHeight, const DebugGui* debugGui) {
    _drawList.Clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        canvas->BuildDrawList(screenWidth, screenHeight, _drawList);
    }
    _run.clear();
    // The starting id is never drawn with: the run is empty until the first quad sets it.
    uint32_t texture = 0;
    std::size_t shape = 0;
    for (std::size_t q = 0; q < _drawList.Quads.size(); ++q) {
        const auto& quad = _drawList.Quads[q];
        // Only the next shape is tested, so shapes must be sorted by BeforeQuad. With shapes
        // before quads 0, 2 and 2, the first is drawn at q = 0; at q = 2 quads 0 and 1 are
        // flushed, then both others are drawn.
        if (shape < _drawList.Shapes.size() && _drawList.Shapes[shape].BeforeQuad <= q) {
            Flush(renderer, texture);
            shape = DrawShapes(renderer, shape, q);
        }
        if (quad.Texture != texture && !_run.empty()) {
            Flush(renderer, texture);
        }
        // Set only after the flush above, which still needs the old run's id.
        texture = quad.Texture;
        Vector2 max = quad.Position + quad.Size;
        _run.push_back(ScreenQuad{quad.Position, max, quad.UvMin, quad.UvMax,
                                  Color(quad.Color.r, quad.Color.g, quad.Color.b, quad.Color.a)});
    }
    if (!_run.empty()) {
        Flush(renderer, texture);
    }
    // Shapes that follow the last quad carry BeforeQuad equal to the quad count, which the loop
    // never reaches.
    DrawShapes(renderer, shape, _drawList.Quads.size());
    if (debugGui != nullptr) {
        DrawDebugGui(renderer, *debugGui);
    }
}

const Texture* UiOverlay::TextureFor(uint32_t texture) const {
    switch (texture) {
        case UiTexture::Font:
            return _font.get();
        case UiTexture::DebugFont:
            return _debugFont.get();
        default:
            return _sprites.get();
    }
}

std::size_t UiOverlay::DrawShapes(Renderer& renderer, std::size_t first, std::size_t beforeQuad) {
    _shapeTriangles.Clear();
    std::size_t end = first;
    while (end < _drawList.Shapes.size() && _drawList.Shapes[end].BeforeQuad <= beforeQuad) {
        const UiDrawList::Shape& shape = _drawList.Shapes[end++];
        // An empty shape makes no command but still advances `end`, so the caller does not meet it
        // again.
        if (shape.IndexCount > 0) {
            _shapeTriangles.Commands.push_back(
                {shape.IndexOffset, shape.IndexCount, shape.Clip.Min(), shape.Clip.Max(), nullptr});
        }
    }
    if (!_shapeTriangles.Commands.empty()) {
        // The commands' index offsets count from the start of the whole list, so all vertices and
        // indices are copied, not just those of these shapes.
        for (const UiDrawList::Vertex& vertex : _drawList.Vertices) {
            _shapeTriangles.Vertices.push_back(
                {vertex.Position, {0.0f, 0.0f}, Color::FromVector(vertex.Color)});
        }
        _shapeTriangles.Indices.assign(_drawList.Indices.begin(), _drawList.Indices.end());
        renderer.DrawScreenTriangles(_shapeTriangles);
    }
    return end;
}

void UiOverlay::Flush(Renderer& renderer, uint32_t texture) {
    if (_run.empty()) {
        return;
    }
    if (const Texture* source = TextureFor(texture)) {
        renderer.DrawScreenQuads(_run, source);
    }
    // Cleared even when the texture was missing; otherwise these quads would be drawn with the
    // next run's texture.
    _run.clear();
}

void UiOverlay::DrawDebugGui(Renderer& renderer, const DebugGui& gui) {
    // The font texture is kept for as long as the same DebugGui object is passed, and rebuilt for
    // another one. This must precede the TextureFor calls below, which hand out _debugFont.
    if (_debugFontSource != &gui) {
        _debugFont = ToTexture(gui.FontBitmap());
        _debugFontSource = &gui;
    }
    const DebugDrawList& list = gui.DrawList();
    _debugTriangles.Clear();
    for (const DebugDrawList::Vertex& vertex : list.Vertices) {
        _debugTriangles.Vertices.push_back({vertex.Position, vertex.Uv, Color::FromVector(vertex.Color)});
    }
    _debugTriangles.Indices.assign(list.Indices.begin(), list.Indices.end());
    for (const DebugDrawList::Command& command : list.Commands) {
        // Without its texture a command would draw solid boxes instead of glyphs.
        if (const Texture* source = TextureFor(command.Texture)) {
            _debugTriangles.Commands.push_back(
                {command.IndexOffset, command.IndexCount, command.Clip.Min(), command.Clip.Max(), source});
        }
    }
    renderer.DrawScreenTriangles(_debugTriangles);
}

}  // namespace Engine
