#pragma once
#include "engine/core/Math.h"

namespace Volley {

// The world rotation that faces from `from` towards `to` across the ground:
// the height difference is dropped, and a target straight above or below
// (no horizontal distance) gives the identity.
inline Engine::Quaternion YawTowards(const Engine::Vector3& from, const Engine::Vector3& to) {
    Engine::Vector3 flat = to - from;
    flat.y = 0.0f;
    return Engine::Math::LookRotation(Engine::Math::Normalize(flat), Engine::Math::Up);
}

}  // namespace Volley
