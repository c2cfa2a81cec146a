#pragma once
#include "engine/core/Math.h"

namespace Engine {

// One point where two colliders touch, seen from the collider that receives it.
struct ContactPoint {
    Vector3 Point{0.0f};
    // Unit vector from the other collider towards the receiving one: the
    // direction in which the receiver is pushed out.
    Vector3 Normal{0.0f};
    // Metres; negative while the shapes overlap.
    float Separation = 0.0f;
};

}  // namespace Engine
