#pragma once
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint.h"

namespace Engine {

class Collider;
class Rigidbody;

// What a collider is told when it starts touching another one. Valid only
// during the callback: the contact points live in the world's buffers.
struct Collision {
    Collider* OtherCollider = nullptr;
    // Null when the other collider is static.
    Rigidbody* OtherRigidbody = nullptr;
    std::span<const ContactPoint> Contacts;
    // The other body's velocity minus the receiver's, in metres per second,
    // as they were before the step in which they met.
    Vector3 RelativeVelocity{0.0f};
};

}  // namespace Engine
