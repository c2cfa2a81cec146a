#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// One particle as the backend draws it: a camera-facing square of Size
// metres across, centred on Position.
struct ParticleInstance {
    Vector3 Position{0.0f};
    float Size = 0.0f;
    Color Tint;
};

}  // namespace Engine
