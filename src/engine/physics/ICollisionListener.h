#pragma once
#include "engine/physics/Collision.h"

namespace Engine {

class Collider;

// Implemented by components that want to hear about contacts. A listener on
// a collider's object, or on the object of the rigidbody the collider belongs
// to, is called after the physics step, never during it. Enter fires once per
// pair of colliders until they separate; Exit fires when they do. A pair ends
// silently when one of its colliders leaves the world (disabled, deactivated
// or destroyed). Listeners whose object is inactive are skipped.
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;

    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(Collider& other) { (void)other; }
    // Either collider of the pair is a trigger.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace Engine
