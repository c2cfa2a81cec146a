// How colliders and rigidbodies enter and leave a PhysicsWorld, and how a
// body's shape is made from its colliders.
#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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

namespace {

// Bullet leaves bodies asleep when what they rest on goes away.
void WakeTouching(btCollisionDispatcher& dispatcher, const btCollisionObject& object) {
    // Manifolds exist while the object is in the world, and Bullet drops them when it is removed,
    // so call this before the removal or no neighbour is found.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getBody0() == &object || manifold->getBody1() == &object) {
            const btCollisionObject* other =
                manifold->getBody0() == &object ? manifold->getBody1() : manifold->getBody0();
            // Without the force argument, activate leaves static and kinematic objects as they
            // are, so this wakes dynamic neighbours alone. The cast is needed because a manifold
            // hands out const pointers.
            const_cast<btCollisionObject*>(other)->activate();
        }
    }
}

// Room in both lists for every body of the world, so that a body waking up
// or falling asleep in a frame never grows either of them.
void ReserveMembers(std::vector<Rigidbody*>& simulated, std::vector<Rigidbody*>& resting,
                    std::size_t joining) {
    // With 5 simulated, 2 resting and 1 joining, both lists get room for 8, so either one could
    // hold the whole world.
    const std::size_t total = simulated.size() + resting.size() + joining;
    for (std::vector<Rigidbody*>* list : {&simulated, &resting}) {
        // Growing to at least twice the old capacity keeps a run of single additions from
        // reallocating each time: a capacity of 7 that must hold 8 becomes 14.
        if (list->capacity() < total) {
            list->reserve(std::max(total, 2 * list->capacity()));
        }
    }
}

// Counts the ancestors: 0 for a root object, 2 for a grandchild. InsertSimulated sorts by this
// number, so a parent's body stands before those of its descendants.
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
        ++depth;
    }
    return depth;
}

// Measures the box around the shape in the shape's own axes, not the true volume: a sphere of
// radius 1 counts as 2 * 2 * 2 = 8. Rebuild uses it as a relative weight.
float BoundsVolume(const btCollisionShape& shape) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    btVector3 size = max - min;
    return size.x() * size.y() * size.z();
}

}  // namespace

// Starts at the collider's own object and goes up. A rigidbody without state, or in another world,
// is passed over and the search goes on above it; both Add and Remove of a rigidbody rely on that
// by setting or taking the state before colliders are placed again.
Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body->_state != nullptr && body->_state->World == this) {
            return body;
        }
    }
    return nullptr;
}

// If no shape can be built, the collider stays without state and so outside the world; a later
// Remove then returns at once.
void PhysicsWorld::Add(Collider& collider) {
    VOLLEY_ASSERT(collider._state == nullptr,
                  "the collider is in a physics world already: remove it before adding it again");
    auto state = std::make_unique<detail::ColliderState>();
    if (!collider.BuildShape(*state, collider.AbsoluteScale())) {
        return;
    }
    state->World = this;
    // Colliders and bodies draw their ids from the same counter, so an id is not shared between
    // the two kinds.
    state->Id = _impl->NextId++;
    // Place reads the state through the collider, so it must be attached first.
    collider._state = std::move(state);
    if (Rigidbody* body = Place(collider)) {
        Rebuild(*body);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._state == nullptr) {
        return;
    }
    // Unplace detaches the collider from its body or destroys its own collision object. The state
    // outlives both that and the rebuild below, because it owns the shape they still refer to.
    Rigidbody* body = Unplace(collider);
    _impl->Contacts.Forget(collider._state->Id);
    // The body lets go of the shape before the shape goes.
    if (body != nullptr) {
        Rebuild(*body);
    }
    collider._state.reset();
}

// Puts a collider that is in the world into its body, or on its own; returns
// the body whose shape must be rebuilt.
Rigidbody* PhysicsWorld::Place(Collider& collider) {
    detail::ColliderState& state = *collider._state;
    Rigidbody* body = FindBody(collider);
    // Set for followers too, not just for colliders that join the shape: AddStandalone reads it to
    // choose between a kinematic follower and a static object.
    state.Body = body;
    if (body != nullptr && collider.JoinsBody()) {
        state.Joined = true;
        // The body's Bullet shape does not change yet; the returned body tells the caller to run
        // Rebuild.
        body->_state->Members.push_back(&collider);
        return body;
    }
    state.Joined = false;
    AddStandalone(collider);
    return nullptr;
}

Rigidbody* PhysicsWorld::Unplace(Collider& collider) {
    detail::ColliderState& state = *collider._state;
    Rigidbody* body = state.Body;
    state.Body = nullptr;
    if (state.Joined) {
        state.Joined = false;
        // The body's current shape may still point at this collider's shape until the caller
        // rebuilds it, so the collider's state must be kept until then.
        std::erase(body->_state->Members, &collider);
        return body;
    }
    RemoveStandalone(collider);
    return nullptr;
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    detail::ColliderState& state = *collider._state;
    state.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.Object;
    object.setCollisionShape(state.Shape.get());
    object.setUserPointer(&collider);
    object.setUserIndex(detail::ColliderObject);
    object.setFriction(collider.Friction());
    // A trigger still produces contacts, but the solver does not push anything apart because of
    // them.
    int flags = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (state.Body != nullptr) {
        // Follows its body's transform like a kinematic object.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Sleeping static objects skip the narrow phase against sleeping bodies.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object.forceActivationState(ISLAND_SLEEPING);
    }
    object.setCollisionFlags(flags);
    TakePose(collider.GetTransform(), state.Position, state.Rotation);
    object.setWorldTransform(StandalonePose(collider));
    // The group is a single bit, so layer 3 gives 1 << 3 = 8. It is stored beside the object
    // because Bullet takes group and mask at insertion.
    state.Group = static_cast<int>(LayerBit(collider.GetGameObject().Layer()));
    _impl->World.addCollisionObject(&object, state.Group, static_cast<int>(MaskFor(state.Group)));
    _impl->Standalone.push_back(&collider);
    if (state.Body != nullptr) {
        _impl->Followers.push_back(&collider);
    }
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    detail::ColliderState& state = *collider._state;
    // The order matters: waking needs the manifolds, removal discards them, and the object may be
    // destroyed once the world no longer points at it. The shape stays with the collider's state,
    // so the collider can be placed again.
    WakeTouching(_impl->Dispatcher, *state.Object);
    _impl->World.removeCollisionObject(state.Object.get());
    state.Object.reset();
    std::erase(_impl->Standalone, &collider);
    // Unplace lets go of the body first.
    std::erase(_impl->Followers, &collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
    VOLLEY_ASSERT(body._state == nullptr,
                  "the rigidbody is in a physics world already: remove it before adding it again");
    auto state = std::make_unique<detail::BodyState>(body.GetTransform());
    state->World = this;
    state->Id = _impl->NextId++;
    state->Depth = Depth(body.GetTransform());
    // The body starts with the empty shape, since its colliders are not known yet; the Rebuild at
    // the end gives it the real shape, mass and pose.
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), &state->Motion, &state->Empty);
    state->Body = std::make_unique<btRigidBody>(info);
    state->Body->setUserPointer(&body);
    state->Body->setUserIndex(detail::BodyObject);
    // From here on FindBody can return this body, which the loop over the colliders below depends
    // on.
    body._state = std::move(state);
    if (body.IsSimulated()) {
        InsertSimulated(body);
    } else {
        AddResting(body);
    }
    _impl->Contacts.Reserve(_impl->Bodies.size() + _impl->Resting.size());

    // Colliders below that were static, or part of a body further up, are now
    // this body's.
    auto& colliders = _impl->Scratch;
    // The scratch list belongs to the world and is reused, so nothing called inside the loop may
    // fill it.
    colliders.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(colliders);
    for (Collider* collider : colliders) {
        // Skips colliders that are not in this world and those with a nearer rigidbody: a child
        // with its own active body keeps its colliders.
        if (collider->_state == nullptr || collider->_state->World != this || FindBody(*collider) != &body) {
            continue;
        }
        // A collider that was part of an outer body's shape leaves a hole there, so that body is
        // rebuilt before the collider's new placing. Static colliders and followers return null
        // here.
        if (Rigidbody* previous = Unplace(*collider)) {
            Rebuild(*previous);
        }
        // The result can be ignored: the check above ensures that the body found is this one, and
        // it is rebuilt once after the loop instead of once per collider.
        Place(*collider);
    }
    Rebuild(body);
    // Hands over the velocity that was set while the body was outside the world or saved by an
    // earlier Remove.
    if (!body.IsKinematic()) {
        body._state->Body->setLinearVelocity(ToBullet(body._velocity));
        body._state->Body->setAngularVelocity(ToBullet(body._angularVelocity));
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body._state == nullptr) {
        return;
    }
    // Must come before the state is moved out, because the index in the resting list is stored
    // there.
    if (!body.IsSimulated()) {
        RemoveResting(body);
    }
    // Once the state is taken, FindBody no longer sees this body.
    std::unique_ptr<detail::BodyState> state = std::move(body._state);
    // Saved on the component so that Add can restore the motion when the body comes back.
    if (!body.IsKinematic()) {
        body._velocity = FromBullet(state->Body->getLinearVelocity());
        body._angularVelocity = FromBullet(state->Body->getAngularVelocity());
    }
    if (body.IsSimulated()) {
        WakeTouching(_impl->Dispatcher, *state->Body);
        _impl->World.removeRigidBody(state->Body.get());
        std::erase(_impl->Bodies, &body);
    }

    // Its colliders go to the next body up, or become static.
    auto& colliders = _impl->Scratch;
    colliders.clear();
    // Copied first, because RemoveStandalone erases from Followers and would upset this loop.
    for (Collider* collider : _impl->Followers) {
        if (collider->_state->Body == &body) {
            colliders.push_back(collider);
        }
    }
    // Marks where the followers end. With 2 followers and 3 members, entries 0 and 1 have a
    // collision object to remove, while 2 to 4 were just parts of the shape.
    std::size_t followers = colliders.size();
    colliders.insert(colliders.end(), state->Members.begin(), state->Members.end());
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider& collider = *colliders[i];
        if (i < followers) {
            RemoveStandalone(collider);
        }
        // Cleared by hand rather than through Unplace, which would reach for the member list in
        // the body's state, already taken away above.
        collider._state->Body = nullptr;
        collider._state->Joined = false;
        if (Rigidbody* next = Place(collider)) {
            Rebuild(*next);
        }
    }
}

// Takes the body out of the simulation, makes shape, mass and pose anew from the members and the
// transform, and puts it back if it is simulated. Contacts with the old shape go with the removal,
// and the new filter is given at insertion.
void PhysicsWorld::Rebuild(Rigidbody& body) {
    detail::BodyState& state = *body._state;
    btRigidBody& rigidBody = *state.Body;
    if (rigidBody.isInWorld()) {
        WakeTouching(_impl->Dispatcher, rigidBody);
        _impl->World.removeRigidBody(&rigidBody);
    }
    const Transform& transform = body.GetTransform();
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    Quaternion toBody = glm::inverse(rotation);
    // Undoes the body's position and rotation but not its scale, as Bullet's poses carry none.
    // With an unrotated body at x = 5, a collider centre at world x = 7 gives a local x of 2.
    auto localCentre = [&](const Collider& member) {
        return toBody * (member.GetTransform().TransformPoint(member.Center()) - position);
    };

    // The centre of mass is the volume-weighted centre of the colliders.
    Vector3 weighted{0.0f};
    float volume = 0.0f;
    for (const Collider* member : state.Members) {
        float memberVolume = BoundsVolume(*member->_state->Shape);
        weighted += localCentre(*member) * memberVolume;
        volume += memberVolume;
    }
    // Volumes 1 and 3 with centres at x = 0 and x = 4 give (0 + 12) / 4 = 3. Without colliders, or
    // with flat ones that have no volume, the body's own origin serves.
    Vector3 centerOfMass = volume > 0.0f ? weighted / volume : Vector3{0.0f};
    state.CenterOfMass.setOrigin(ToBullet(centerOfMass));

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &state.Empty;
    // A lone collider turned like its body needs no compound, as its centre is the centre of mass.
    // The dot product is the cosine of half the angle between them, so the limit allows about 0.16
    // degrees; abs is needed because q and -q are the same rotation.
    if (state.Members.size() == 1 && std::abs(glm::dot(toBody * state.Members[0]->GetTransform().Rotation(),
                                                       Math::Identity)) > 1.0f - 1e-6f) {
        shape = state.Members[0]->_state->Shape.get();
    } else if (!state.Members.empty()) {
        // Few children each: a linear search beats (and allocates less than) a tree.
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.Members.size()));
        for (const Collider* member : state.Members) {
            Quaternion localRotation = toBody * member->GetTransform().Rotation();
            // Children are placed relative to the centre of mass, which is the origin of a Bullet
            // body: with the centre at x = 3, colliders at 0 and 4 sit at -3 and 1.
            compound->addChildShape(
                btTransform(ToBullet(localRotation), ToBullet(localCentre(*member) - centerOfMass)),
                member->_state->Shape.get());
        }
        shape = compound.get();
    }
    rigidBody.setCollisionShape(shape);
    state.Compound = std::move(compound);  // the old one goes only now that nothing uses it
    // Needs the new shape in place for the inertia, and must precede the insertion, where Bullet
    // reads the static and kinematic flags to decide whether the body gets the world's gravity.
    body.ApplySettings();

    btTransform pose = ToBullet(position, rotation) * state.CenterOfMass;
    rigidBody.setWorldTransform(pose);
    // Set together with the world transform, since Bullet derives a kinematic body's velocity from
    // the difference between the two; an old value would look like sudden motion.
    rigidBody.setInterpolationWorldTransform(pose);
    state.Position = position;
    state.Rotation = rotation;
    state.Group = BodyGroup(body);
    if (body.IsSimulated()) {
        _impl->World.addRigidBody(&rigidBody, state.Group, static_cast<int>(MaskFor(state.Group)));
    }
}

void PhysicsWorld::InsertSimulated(Rigidbody& body) {
    auto& bodies = _impl->Bodies;
    ReserveMembers(_impl->Bodies, _impl->Resting, 1);
    // Finds the place after bodies of equal depth: with depths 0, 1, 1, 2, a new body of depth 1
    // goes to index 3.
    auto at = std::upper_bound(bodies.begin(), bodies.end(), body._state->Depth,
                               [](int d, const Rigidbody* other) { return d < other->_state->Depth; });
    bodies.insert(at, &body);
}

void PhysicsWorld::AddResting(Rigidbody& body) {
    ReserveMembers(_impl->Bodies, _impl->Resting, 1);
    // Remembering the position lets RemoveResting work without a search.
    body._state->RestingIndex = _impl->Resting.size();
    _impl->Resting.push_back(&body);
}

void PhysicsWorld::RemoveResting(Rigidbody& body) {
    auto& resting = _impl->Resting;
    std::size_t index = body._state->RestingIndex;
    // The last body fills the gap and takes over its index: removing B from A, B, C leaves A, C
    // with C at index 1. If the body is itself the last, it is copied onto itself and then popped.
    // The order of the list is not kept.
    resting[index] = resting.back();
    resting[index]->_state->RestingIndex = index;
    resting.pop_back();
}

void PhysicsWorld::Resimulate(Rigidbody& body) {
    detail::BodyState& state = *body._state;
    // The flag has already changed when this is called, so it names the list to enter, not the one
    // the body is in.
    if (body.IsSimulated()) {
        RemoveResting(body);
        InsertSimulated(body);
        // In at the transform's current pose.
        Rebuild(body);
        return;
    }
    if (state.Body->isInWorld()) {
        WakeTouching(_impl->Dispatcher, *state.Body);
        _impl->World.removeRigidBody(state.Body.get());
    }
    // The members stay in the body while it rests, so their contacts are forgotten here by id,
    // without Unplace.
    for (const Collider* member : state.Members) {
        _impl->Contacts.Forget(member->_state->Id);
    }
    std::erase(_impl->Bodies, &body);
    AddResting(body);
}

}  // namespace Engine
