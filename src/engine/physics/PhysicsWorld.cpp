/*
 * Runs the Bullet simulation and keeps it in agreement with the scene. A step first carries layers
 * and moved transforms into Bullet, then simulates, writes dynamic poses back, and finally
 * collects contacts and tells the listeners. Each object's state remembers the last pose both
 * sides agreed on, so a difference means that game code moved it. Layer rules are kept as one mask
 * per layer, and changes to them reach Bullet at the next sync.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyState.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

namespace Engine {

using detail::BodyGroup;
using detail::FromBullet;
using detail::StandalonePose;
using detail::TakePose;
using detail::ToBullet;

bool detail::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // An installed filter callback replaces Bullet's own group and mask test, so it is done here.
    // Both sides must accept each other.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Two static objects make no pair; that also keeps triggers and hit boxes standing in one
    // another from filling the pair cache.
    return !(objectA->isStaticObject() && objectB->isStaticObject());
}

PhysicsWorld::Impl::Impl() {
    World.getPairCache()->setOverlapFilterCallback(&Filter);
    // Static objects move only through SyncTransforms, which updates their
    // bounds itself; the step refreshes the bounds of awake objects alone.
    World.setForceUpdateAllAabbs(false);
    QueryObject.setCollisionShape(&QuerySphere);
}

namespace detail {

btTransform StandalonePose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    // The offset is scaled here because the pose itself carries no scale: centre (0, 1, 0) at
    // scale 2 moves the shape 2 along the object's own Y axis.
    btTransform offset(btQuaternion::getIdentity(), ToBullet(collider.Center() * transform.LossyScale()));
    return ToBullet(transform.Position(), transform.Rotation()) * offset;
}

bool TakePose(const Transform& transform, Vector3& position, Quaternion& rotation) {
    Vector3 newPosition = transform.Position();
    Quaternion newRotation = transform.Rotation();
    // The comparison is exact, so even a tiny move counts. Scale is not looked at.
    if (newPosition == position && newRotation == rotation) {
        return false;
    }
    position = newPosition;
    rotation = newRotation;
    return true;
}

int BodyGroup(const Rigidbody& body) {
    uint32_t group = 0;
    for (const Collider* member : body.State()->Members) {
        // A body takes the layers of all its member colliders: members on layers 2 and 5 set both
        // bits.
        group |= PhysicsWorld::LayerBit(member->GetGameObject().Layer());
    }
    // Without members, the layer of the body's own object is used.
    if (group == 0) {
        group = PhysicsWorld::LayerBit(body.GetGameObject().Layer());
    }
    return static_cast<int>(group);
}

}  // namespace detail

namespace {

void Readd(btDiscreteDynamicsWorld& world, btCollisionObject& object, int group, int mask) {
    // Bullet copies group and mask into the broadphase proxy when an object is added, so changing
    // them means taking it out and adding it again. Rigid bodies have their own add and remove
    // calls.
    if (auto* body = btRigidBody::upcast(&object)) {
        world.removeRigidBody(body);
        world.addRigidBody(body, group, mask);
    } else {
        world.removeCollisionObject(&object);
        world.addCollisionObject(&object, group, mask);
    }
}

// Keeps `_delivering` honest even when a listener throws.
struct DeliveryScope {
    explicit DeliveryScope(bool& flag) : Flag(flag) { Flag = true; }
    ~DeliveryScope() { Flag = false; }
    bool& Flag;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    // Until told otherwise, every layer collides with every layer.
    std::fill(std::begin(_collisionMasks), std::end(_collisionMasks), AllLayers);
    _impl->World.setGravity(ToBullet(_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: they leave it quietly.
    for (Collider* collider : _impl->Standalone) {
        // Bullet must let go of the object before the state that owns it is destroyed.
        _impl->World.removeCollisionObject(collider->_state->Object.get());
        collider->_state.reset();
    }
    for (Rigidbody* body : _impl->Resting) {
        _impl->Bodies.push_back(body);
    }
    for (Rigidbody* body : _impl->Bodies) {
        _impl->World.removeRigidBody(body->_state->Body.get());
        // The member list lives in the body's state, so it is moved out before that state goes.
        std::vector<Collider*> members = std::move(body->_state->Members);
        body->_state.reset();
        for (Collider* member : members) {
            member->_state.reset();
        }
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _impl->World.setGravity(ToBullet(gravity));
    // The world hands gravity only to awake bodies; sleeping ones need it too.
    for (Rigidbody* body : _impl->Bodies) {
        if (!body->IsKinematic()) {
            body->_state->Body->setGravity(ToBullet(gravity));
        }
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    VOLLEY_ASSERT(a >= 0 && a < LayerCount && b >= 0 && b < LayerCount,
                  "physics layers are 0 to LayerCount - 1");
    if (collide) {
        // Both directions are written together, which keeps the table symmetric and lets
        // LayersCollide read just one side.
        _collisionMasks[a] |= LayerBit(b);
        _collisionMasks[b] |= LayerBit(a);
    } else {
        _collisionMasks[a] &= ~LayerBit(b);
        _collisionMasks[b] &= ~LayerBit(a);
    }
    // Objects are re-added at the next sync, so a run of changes costs a single pass.
    _impl->FiltersDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    VOLLEY_ASSERT(a >= 0 && a < LayerCount && b >= 0 && b < LayerCount,
                  "physics layers are 0 to LayerCount - 1");
    return (_collisionMasks[a] & LayerBit(b)) != 0;
}

uint32_t PhysicsWorld::MaskFor(uint32_t groups) const {
    uint32_t mask = 0;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if ((groups & LayerBit(layer)) != 0) {
            // A body spanning several layers gets the union of their masks.
            mask |= _collisionMasks[layer];
        }
    }
    return mask;
}

void PhysicsWorld::Step(float fixedDelta) {
    VOLLEY_ASSERT(!_delivering,
                  "PhysicsWorld::Step was called from a collision callback: step once per fixed update, "
                  "from the frame loop");
    if (fixedDelta <= 0.0f) {
        return;
    }
    // What each body was before the step is read in the same pass that
    // syncs it: a body's sync touches no other body's velocity or sleep.
    SyncForStep(true);
    // No sub-steps: the application's fixed step is the simulation step.
    _impl->World.stepSimulation(fixedDelta, 0, fixedDelta);
    // Comes before delivery, so that listeners find transforms already at their new poses.
    WriteBack();
    _impl->Contacts.Collect(_impl->Dispatcher);
    DeliveryScope scope(_delivering);
    _impl->Contacts.Deliver();
}

void PhysicsWorld::SyncTransforms() {
    // Leaves the recorded velocities and sleep flags as the last step set them.
    SyncForStep(false);
}

void PhysicsWorld::SyncForStep(bool recordBeforeStep) {
    if (_impl->FiltersDirty) {
        RefreshFilters();
    }
    // A thousand soldiers' hit boxes are out of cache by now: fetch a few
    // ahead, the collider first, then its state and object, then its transform.
    const std::vector<Collider*>& standalone = _impl->Standalone;
    for (std::size_t i = 0; i < standalone.size(); ++i) {
        if (i + 8 < standalone.size()) {
            __builtin_prefetch(standalone[i + 8]);
        }
        if (i + 4 < standalone.size()) {
            __builtin_prefetch(standalone[i + 4]->State());
            __builtin_prefetch(&standalone[i + 4]->GetGameObject());
        }
        if (i + 2 < standalone.size()) {
            __builtin_prefetch(&standalone[i + 2]->GetTransform());
        }
        SyncStandalone(*standalone[i]);
    }
    for (Rigidbody* body : _impl->Bodies) {
        // Runs before the recording, because a teleport wakes the body and must count as awake
        // before the step.
        SyncBody(*body);
        if (recordBeforeStep) {
            detail::BodyState& state = *body->_state;
            state.VelocityBeforeStep = FromBullet(state.Body->getLinearVelocity());
            state.AwakeBeforeStep = state.Body->isActive();
        }
    }
}

void PhysicsWorld::RefreshFilters() {
    _impl->FiltersDirty = false;
    for (Collider* collider : _impl->Standalone) {
        detail::ColliderState& state = *collider->_state;
        Readd(_impl->World, *state.Object, state.Group, static_cast<int>(MaskFor(state.Group)));
    }
    for (Rigidbody* body : _impl->Bodies) {
        detail::BodyState& state = *body->_state;
        Readd(_impl->World, *state.Body, state.Group, static_cast<int>(MaskFor(state.Group)));
    }
}

void PhysicsWorld::SyncStandalone(Collider& collider) {
    detail::ColliderState& state = *collider._state;
    int group = static_cast<int>(LayerBit(collider.GetGameObject().Layer()));
    // Checked before the pose, since a layer can change on an object that has not moved.
    if (group != state.Group) {
        state.Group = group;
        Readd(_impl->World, *state.Object, group, static_cast<int>(MaskFor(group)));
    }
    if (!TakePose(collider.GetTransform(), state.Position, state.Rotation)) {
        return;
    }
    state.Object->setWorldTransform(StandalonePose(collider));
    // Needed because the step does not refresh the bounds of static objects.
    _impl->World.updateSingleAabb(state.Object.get());
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    detail::BodyState& state = *body._state;
    int group = BodyGroup(body);
    if (group != state.Group) {
        state.Group = group;
        Readd(_impl->World, *state.Body, group, static_cast<int>(MaskFor(group)));
    }
    if (body.IsKinematic()) {
        return;  // its motion state reads the transform during the step
    }
    if (!TakePose(body.GetTransform(), state.Position, state.Rotation)) {
        return;
    }
    // Game code moved a dynamic body: teleport it, keeping its velocity.
    btTransform pose = ToBullet(state.Position, state.Rotation) * state.CenterOfMass;
    state.Body->setWorldTransform(pose);
    // Bullet derives motion state poses from the interpolation transform, which would otherwise
    // still hold the old place.
    state.Body->setInterpolationWorldTransform(pose);
    // A sleeping body moved into the air would otherwise hang there.
    state.Body->activate(true);
    _impl->World.updateSingleAabb(state.Body.get());
}

void PhysicsWorld::WriteBack() {
    // Bodies are ordered parents first, so a child's world pose is written
    // after its parent has moved.
    for (Rigidbody* body : _impl->Bodies) {
        detail::BodyState& state = *body->_state;
        // A body that fell asleep in this step still moved during it.
        if (body->IsKinematic() || !(state.AwakeBeforeStep || state.Body->isActive())) {
            continue;
        }
        btTransform pose = state.Body->getWorldTransform() * state.CenterOfMass.inverse();
        Transform& transform = body->GetTransform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        // Read back rather than copied from the Bullet pose: rounding on the way through the
        // transform would otherwise look like a move and teleport the body at the next sync.
        state.Position = transform.Position();
        state.Rotation = transform.Rotation();
    }
    // Followers hang on transforms written just above; without this they would lag behind their
    // body until the next sync.
    for (Collider* collider : _impl->Followers) {
        SyncStandalone(*collider);
    }
}

}  // namespace Engine
