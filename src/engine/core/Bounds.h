#pragma once
#include <glm/common.hpp>

#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned box in world space, given by its lowest and highest corner.
struct Bounds {
    Vector3 Min{0.0f};
    Vector3 Max{0.0f};

    // The box holding only `point`.
    static Bounds At(const Vector3& point) { return {point, point}; }

    // Grows the box to hold `point` too.
    void Encapsulate(const Vector3& point) {
        Min = glm::min(Min, point);
        Max = glm::max(Max, point);
    }
    // Faces included; false for a NaN point.
    bool Contains(const Vector3& point) const {
        return point.x >= Min.x && point.y >= Min.y && point.z >= Min.z && point.x <= Max.x &&
               point.y <= Max.y && point.z <= Max.z;
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
