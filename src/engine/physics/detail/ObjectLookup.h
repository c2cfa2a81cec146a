#pragma once
// From Bullet objects back to the engine's components. Physics sources only.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Engine::detail {

// The collider of `object`; `childIndex` picks the part of a compound body
// (ignored otherwise). Null for objects that are not ours.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

// Velocity of the collider's body as seen by contact reports: the velocity
// before the step for dynamic bodies, the current one for kinematic bodies,
// zero for static colliders.
Vector3 ContactVelocity(const Collider& collider);

}  // namespace Engine::detail
