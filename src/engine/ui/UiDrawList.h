#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// The UI's draw data for one frame: textured quads in screen pixels (origin
// bottom left), in painter's order; texture coordinates follow the renderer's
// screen quads. The renderer draws them as they come,
// alpha-blended, with the texture named by each quad (see UiTexture). The
// list is meant to be reused: Clear keeps its storage, so a steady frame
// allocates nothing.
struct UiDrawList {
    struct Quad {
        Vector2 Position;  // bottom-left corner, pixels
        Vector2 Size;      // pixels
        Vector2 UvMin;     // texture coordinates at the top-left corner (v = 0 is a texture's top row)
        Vector2 UvMax;     // texture coordinates at the bottom-right corner
        Vector4 Color;     // straight (not premultiplied) RGBA, 0..1
        uint32_t Texture = 0;
    };

    std::vector<Quad> Quads;

    void Clear() { Quads.clear(); }
    void Add(const Quad& quad) { Quads.push_back(quad); }
    // Adds the part of `quad` inside `clip`, with its texture coordinates cut
    // to match; nothing when they do not overlap.
    void AddClipped(const Quad& quad, const UiRect& clip);
};

}  // namespace Engine
