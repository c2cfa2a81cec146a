#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// One particle as the backend draws it: a camera-facing square of Size
// metres across, centred on Position. Its corners fade out towards the
// ground's height, reaching nothing there: the alpha at a corner `y` metres
// high is scaled by clamp((y - GroundHeight) * PerGroundMetre, 0, 1). The
// defaults fade nothing.
struct ParticleInstance {
    Vector3 Position{0.0f};
    float Size = 0.0f;
    Color Tint;
    float GroundHeight = NoGround;
    float PerGroundMetre = 1.0f;

    static constexpr float NoGround = -1e30f;
};

}  // namespace Engine
