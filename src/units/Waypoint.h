#pragma once
#include "engine/core/Math.h"

namespace Volley {

// Where a unit should stand and which way it should face.
struct Waypoint {
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation = Engine::Math::Identity;

    Waypoint() = default;
    explicit Waypoint(const Engine::Vector3& position) : Position(position) {}
    Waypoint(const Engine::Vector3& position, const Engine::Quaternion& rotation)
        : Position(position), Rotation(rotation) {}

    // Equal when all seven components are equal.
    bool operator==(const Waypoint& other) const {
        return Position == other.Position && Rotation.w == other.Rotation.w &&
               Rotation.x == other.Rotation.x && Rotation.y == other.Rotation.y &&
               Rotation.z == other.Rotation.z;
    }
};

}  // namespace Volley
