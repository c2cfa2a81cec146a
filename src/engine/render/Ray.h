#pragma once
#include "engine/core/Math.h"

namespace Engine {

// A half-line in world space; Direction has unit length.
struct Ray {
    Vector3 Origin{0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
