#pragma once
// The Bullet side of PhysicsWorld. Physics sources only.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/ContactTracker.h"

namespace Engine {
class Transform;
}

namespace Engine::detail {

// Pairs objects whose layers meet in the collision matrix (explicit groups
// and masks on every object, so kinematic bodies meet static ones) and keeps
// static objects from pairing with each other.
class LayerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The Bullet pose of a standalone collider: its object's pose shifted by the
// scaled centre.
btTransform StandalonePose(const Collider& collider);
// Records the transform's pose; true when it differs from the recorded one.
bool TakePose(const Transform& transform, Vector3& position, Quaternion& rotation);
// Layer bits of a body: those of its colliders, or its own without any.
int BodyGroup(const Rigidbody& body);

}  // namespace Engine::detail

namespace Engine {

struct PhysicsWorld::Impl {
    Impl();

    detail::BulletMemoryRoute MemoryRoute;
    detail::LayerFilter Filter;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};

    // In the order poses are written back: parents before children.
    std::vector<Rigidbody*> Bodies;
    // Bodies out of the simulation, in no particular order.
    std::vector<Rigidbody*> Resting;
    // Colliders with their own Bullet object: static ones and followers.
    std::vector<Collider*> Standalone;
    // The followers among them, in the same order: the step writes their
    // poses back without walking every static collider of the level.
    std::vector<Collider*> Followers;
    detail::ContactTracker Contacts;
    uint32_t NextId = 1;
    bool FiltersDirty = false;

    // Query scratch, reused so that queries do not allocate.
    btAlignedObjectArray<const btDbvtNode*> QueryStack;
    btSphereShape QuerySphere{1.0f};
    btCollisionObject QueryObject;
    std::vector<Collider*> Scratch;
};

}  // namespace Engine
