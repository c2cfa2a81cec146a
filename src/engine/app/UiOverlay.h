#pragma once
// Draws the active canvases over the rendered scene: the UI's draw list,
// run by run of one texture, as screen quads.
#include <memory>
#include <vector>

#include "engine/render/ScreenQuad.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Renderer;
class Texture;
class FontAtlas;

class UiOverlay {
public:
    explicit UiOverlay(const FontAtlas* font);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void Draw(Renderer& renderer, float screenWidth, float screenHeight);

private:
    void Flush(Renderer& renderer, uint32_t texture);

    std::unique_ptr<Texture> _sprites;
    std::unique_ptr<Texture> _font;
    UiDrawList _drawList;
    std::vector<ScreenQuad> _run;
};

}  // namespace Engine
