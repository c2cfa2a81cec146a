/*
 * Keeps a body's settings on the component and passes them to a Bullet body while a physics world
 * holds it. Enabling adds the component to the context's world, which creates the state that the
 * other methods test for; disabling removes it again. Settings changed outside a world are stored
 * and take effect on joining. Inside one, mass and damping go straight to Bullet, while the
 * kinematic and simulated flags go through the world, because they change how the body takes part.
 * Forces and impulses act on pushable bodies and wake them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/EngineContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyState.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/scene/Transform.h"

namespace Engine {

using detail::FromBullet;
using detail::ToBullet;

namespace {
// Bullet takes a mass of zero as immovable, so SetMass(0) gives a very light dynamic body instead.
constexpr float MinimumMass = 1e-4f;
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    VOLLEY_ASSERT(_state == nullptr,
                  "a Rigidbody was destroyed while still in a physics world: destroy it through the scene, "
                  "which disables it first");
}

void Rigidbody::OnEnable() {
    // Without a world the component stays without state, and its methods fall back to stored
    // values or do nothing.
    if (PhysicsWorld* world = GetContext().Find<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_state != nullptr) {
        _state->World->Remove(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, MinimumMass);
    if (_state != nullptr) {
        ApplySettings();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _kinematic) {
        return;
    }
    _kinematic = kinematic;
    if (_state != nullptr) {
        // A full rebuild rather than ApplySettings alone, so that the body leaves the simulation
        // and enters it again with its new flags and filter.
        _state->World->Rebuild(*this);
    }
}

void Rigidbody::SetSimulated(bool simulated) {
    if (simulated == _simulated) {
        return;
    }
    // Must be set before the call below, as Resimulate reads it to learn where the body goes.
    _simulated = simulated;
    if (_state != nullptr) {
        _state->World->Resimulate(*this);
    }
}

void Rigidbody::SetDamping(float linear, float angular) {
    _linearDamping = std::clamp(linear, 0.0f, 1.0f);
    _angularDamping = std::clamp(angular, 0.0f, 1.0f);
    if (_state != nullptr) {
        _state->Body->setDamping(_linearDamping, _angularDamping);
    }
}

// Bullet keeps its velocity, inverse mass and inertia on the body; the shape
// must be set first, since the inertia comes from it.
void Rigidbody::ApplySettings() {
    btRigidBody& body = *_state->Body;
    int flags = body.getCollisionFlags();
    // Only kinematic bodies read their pose from it; dynamic ones without
    // one spare Bullet an interpolation per body and step.
    body.setMotionState(_kinematic ? &_state->Motion : nullptr);
    if (_kinematic) {
        // A zero mass marks the body static, which would keep it from ever
        // meeting static colliders.
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.setCollisionFlags((flags | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A body without colliders keeps zero inertia, which Bullet stores as a zero inverse: it
        // can move but not be turned.
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (body.getCollisionShape() != &_state->Empty) {
            body.getCollisionShape()->calculateLocalInertia(_mass, inertia);
        }
        body.setMassProps(_mass, inertia);
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet's ordinary activation does not leave this state, so a body that was kinematic
        // would stay awake for good unless forced out of it.
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
        body.activate(true);
    }
    // setMassProps changes the inertia in the body's own axes; the world-space tensor that
    // impulses use is derived from it here.
    body.updateInertiaTensor();
    body.setDamping(_linearDamping, _angularDamping);
}

Vector3 Rigidbody::Velocity() const {
    return _state != nullptr ? FromBullet(_state->Body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // Stored even if the body cannot be pushed now, so that Add can apply it when the body joins a
    // world.
    _velocity = velocity;
    if (Pushable()) {
        _state->Body->setLinearVelocity(ToBullet(velocity));
        _state->Body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return _state != nullptr ? FromBullet(_state->Body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    _angularVelocity = velocity;
    if (Pushable()) {
        _state->Body->setAngularVelocity(ToBullet(velocity));
        _state->Body->activate(true);
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    return _state != nullptr ? FromBullet(_state->Body->getCenterOfMassPosition())
                             : GetTransform().Position();
}

void Rigidbody::AddForce(const Vector3& force) {
    if (Pushable()) {
        // Bullet gathers forces and applies them over the next step, whereas an impulse changes
        // the velocity at once.
        _state->Body->applyCentralForce(ToBullet(force));
        _state->Body->activate(true);
    }
}

void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (Pushable()) {
        _state->Body->applyCentralImpulse(ToBullet(impulse));
        _state->Body->activate(true);
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier) {
    if (!Pushable()) {
        return;
    }
    btRigidBody& body = *_state->Body;
    Vector3 centerOfMass = FromBullet(body.getCenterOfMassPosition());
    // Where the blast meets the body: its collider point nearest to the blast,
    // or the centre of mass when the blast is inside it.
    Vector3 target = centerOfMass;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Collider* member : _state->Members) {
        Vector3 point = member->ClosestPoint(position);
        if (point == position) {
            target = centerOfMass;
            break;
        }
        Vector3 offset = point - position;
        // These are squared distances, which is enough to find the smallest; the real distance is
        // taken after the loop.
        if (float distance = glm::dot(offset, offset); distance < nearest) {
            nearest = distance;
            target = point;
        }
    }
    float distance = Math::Distance(target, position);
    // A radius of zero or less means no limit and no falloff.
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // Falls off linearly to zero at the radius: force 10, radius 4 and distance 1 give 7.5.
    float magnitude = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // The push is aimed as if the blast lay lower by upwardsModifier, which tilts it upwards. With
    // the blast at the origin, a modifier of 2 and a target at (3, 0, 0), it points along (3, 2,
    // 0); the falloff above still uses the real position.
    Vector3 direction = Math::Normalize(target - (position - Vector3{0.0f, upwardsModifier, 0.0f}));
    body.activate(true);
    // The second argument is the offset from the centre of mass, so a blast that meets the body
    // off centre also spins it.
    body.applyImpulse(ToBullet(direction * magnitude), ToBullet(target - centerOfMass));
}

bool Rigidbody::IsSleeping() const {
    return _state != nullptr && _state->Body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // A resting body is outside the simulation, so there is nothing to wake until it is simulated
    // again.
    if (_state != nullptr && _simulated) {
        _state->Body->activate(true);
    }
}

}  // namespace Engine
