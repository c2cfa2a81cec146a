#pragma once
// What a collider holds while it is in a world. Physics sources only.
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace Engine

namespace Engine::detail {

// Tags in btCollisionObject::getUserIndex, telling what the user pointer is.
enum ObjectTag : int { ColliderObject = 1, BodyObject = 2 };

struct ColliderState {
    PhysicsWorld* World = nullptr;
    // Declared before the shape that reads it.
    std::unique_ptr<btTriangleIndexVertexArray> Mesh;
    std::unique_ptr<btCollisionShape> Shape;
    // Set when the collider stands alone: static, or following Body.
    std::unique_ptr<btCollisionObject> Object;
    // The body this collider is part of (Joined) or follows.
    Rigidbody* Body = nullptr;
    bool Joined = false;
    // Serial number within the world: orders contact pairs deterministically.
    uint32_t Id = 0;
    int Group = 0;
    // Object pose last handed to Bullet, to notice moves by game code.
    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Engine::detail
