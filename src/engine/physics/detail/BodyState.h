#pragma once
// What a rigidbody holds while it is in a world. Physics sources only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine {
class Collider;
class PhysicsWorld;
class Transform;
}  // namespace Engine

namespace Engine::detail {

// Feeds a kinematic body its transform at the start of every step. Dynamic
// bodies have none: the world writes their poses back after the step.
class TransformMotionState final : public btMotionState {
public:
    TransformMotionState(const Transform& transform, const btTransform& centerOfMass)
        : _transform(transform), _centerOfMass(centerOfMass) {}
    void getWorldTransform(btTransform& worldTransform) const override;
    void setWorldTransform(const btTransform&) override {}

private:
    const Transform& _transform;
    const btTransform& _centerOfMass;
};

struct BodyState {
    explicit BodyState(const Transform& transform) : Motion(transform, CenterOfMass) {}

    PhysicsWorld* World = nullptr;
    // The body's frame relative to its object's pose: a shift to the centre
    // of mass.
    btTransform CenterOfMass = btTransform::getIdentity();
    TransformMotionState Motion;
    btEmptyShape Empty;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btRigidBody> Body;
    // Solid colliders making up the shape, in compound child order.
    std::vector<Collider*> Members;
    uint32_t Id = 0;
    int Depth = 0;
    int Group = 0;
    // Place in the world's list of resting bodies while out of the simulation.
    std::size_t RestingIndex = 0;
    // Object pose last written or read, to notice teleports by game code.
    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Linear velocity before the current step, for contact reports.
    Vector3 VelocityBeforeStep{0.0f};
    bool AwakeBeforeStep = false;
};

}  // namespace Engine::detail
