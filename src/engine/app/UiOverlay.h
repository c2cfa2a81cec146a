#pragma once
// Draws the active canvases over the rendered scene: the UI's draw list,
// run by run of one texture, as screen quads; then the debug GUI's last
// finished frame over them, as screen triangles.
#include <memory>
#include <vector>

#include "engine/render/ScreenQuad.h"
#include "engine/render/ScreenTriangles.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Renderer;
class Texture;
class FontAtlas;
class DebugGui;

class UiOverlay {
public:
    explicit UiOverlay(const FontAtlas* font);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // `debugGui` may be nullptr; its font texture is made at its first draw.
    void Draw(Renderer& renderer, float screenWidth, float screenHeight, const DebugGui* debugGui = nullptr);

private:
    void Flush(Renderer& renderer, uint32_t texture);
    // Draws the shapes from `first` that come before quad `beforeQuad`;
    // returns the index of the first shape left.
    std::size_t DrawShapes(Renderer& renderer, std::size_t first, std::size_t beforeQuad);
    void DrawDebugGui(Renderer& renderer, const DebugGui& gui);
    // The texture bound for a UiTexture id; nullptr when it is missing.
    const Texture* TextureFor(uint32_t texture) const;

    std::unique_ptr<Texture> _sprites;
    std::unique_ptr<Texture> _font;
    std::unique_ptr<Texture> _debugFont;
    const DebugGui* _debugFontSource = nullptr;
    UiDrawList _drawList;
    std::vector<ScreenQuad> _run;
    ScreenTriangles _debugTriangles;
    ScreenTriangles _shapeTriangles;
};

}  // namespace Engine
