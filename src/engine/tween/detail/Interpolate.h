#pragma once
// How tweened values move between their start and end. Eased progress may
// leave 0..1 (Back curves overshoot), so none of these clamp.
#include "engine/core/Math.h"

namespace Engine::Detail {

inline float Interpolate(float from, float to, float t) {
    return from + (to - from) * t;
}
inline Vector3 Interpolate(const Vector3& from, const Vector3& to, float t) {
    return from + (to - from) * t;
}
inline Vector4 Interpolate(const Vector4& from, const Vector4& to, float t) {
    return from + (to - from) * t;
}
// Shortest arc, extrapolated past the ends when t leaves 0..1.
inline Quaternion Interpolate(const Quaternion& from, const Quaternion& to, float t) {
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace Engine::Detail
