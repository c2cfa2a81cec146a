#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// An axis-aligned rectangle drawn over the scene, in drawable pixels from the
// bottom-left corner. Texture coordinates have v = 0 at the image's top row,
// so UvMin lands on the quad's top-left corner (Min.x, Max.y). The texture's
// colour is multiplied by Tint; without a texture the quad is solid Tint.
struct ScreenQuad {
    Vector2 Min{0.0f};
    Vector2 Max{0.0f};
    Vector2 UvMin{0.0f, 0.0f};
    Vector2 UvMax{1.0f, 1.0f};
    Color Tint;
};

}  // namespace Engine
