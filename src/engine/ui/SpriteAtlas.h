#pragma once
#include "engine/core/Math.h"
#include "engine/ui/AlphaBitmap.h"

namespace Engine {

// The procedural shapes Images draw, generated once into a small alpha
// texture (UiTexture::Sprites): a block of white texels for solid quads, an
// antialiased circle that rounded rectangles slice into corners and edges,
// and a vertical ramp for gradients. Immutable after construction.
class SpriteAtlas {
public:
    // Texture coordinates at a rectangle's top-left and bottom-right corners.
    struct Region {
        Vector2 UvMin;
        Vector2 UvMax;
    };

    SpriteAtlas();

    // The one atlas the renderer uploads; built on first use.
    static const SpriteAtlas& Shared();

    const AlphaBitmap& Bitmap() const { return _bitmap; }

    // A single white texel's coordinates at both corners.
    Region Solid() const { return _solid; }
    // The whole circle; its centre, at the midpoint of the region, is where
    // rounded rectangles cut it into corners and edges.
    Region Circle() const { return _circle; }
    // Opaque along the bottom edge, transparent along the top edge.
    Region Gradient() const { return _gradient; }

private:
    AlphaBitmap _bitmap;
    Region _solid;
    Region _circle;
    Region _gradient;
};

}  // namespace Engine
