#pragma once
#include "engine/core/Math.h"

namespace Volley::VectorExtensions {

// The vector with its height replaced by `y`; compares positions on the ground plane.
inline Engine::Vector3 ResetY(const Engine::Vector3& vector, float y) {
    return {vector.x, y, vector.z};
}

}  // namespace Volley::VectorExtensions
