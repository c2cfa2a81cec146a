#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Collider;

// The first thing a line cast meets.
struct RaycastHit {
    Vector3 Point{0.0f};
    // Unit surface normal at the point, facing the start of the line.
    Vector3 Normal{0.0f};
    // Metres from the start of the line.
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
};

}  // namespace Engine
