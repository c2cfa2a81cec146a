#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// One mesh placement as the backend draws it: the rows of the upper 3 × 4
// part of its local-to-world matrix and its material's honoured parameters.
// Laid out as the GPU reads it (80 bytes, no padding).
struct MeshInstance {
    Vector4 Row0{1.0f, 0.0f, 0.0f, 0.0f};
    Vector4 Row1{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 Row2{0.0f, 0.0f, 1.0f, 0.0f};
    Color BaseColor;
    Vector3 Emission{0.0f};
    float Saturation = 1.0f;
};

static_assert(sizeof(MeshInstance) == 20 * sizeof(float), "MeshInstance is uploaded as 20 floats");

}  // namespace Engine
