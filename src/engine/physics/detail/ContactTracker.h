#pragma once
// Turns Bullet's contact manifolds into enter and exit callbacks. After each
// step it lists the touching collider pairs, compares them with the previous
// step's, and queues events with copies of their contact points; delivery
// then runs from that queue, so listeners may change the world freely.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactPoint.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Collider;
class Component;
class GameObject;
class ICollisionListener;
}  // namespace Engine

namespace Engine::detail {

class ContactTracker {
public:
    // A pair keeps touching while its closest point is within this many
    // metres; it starts touching only at zero. The gap keeps resting contacts
    // from flickering in and out.
    static constexpr float Tolerance = 0.01f;

    void Collect(btCollisionDispatcher& dispatcher);
    void Deliver();
    // Ends the pairs of a collider leaving the world, without callbacks.
    void Forget(uint32_t colliderId);
    void Clear();
    // Room for the contacts of a world with this many bodies, made when the
    // bodies join so that a blast piling them up does not grow the lists in
    // a frame. Only grows.
    void Reserve(std::size_t bodies);

private:
    enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

    struct Candidate {
        uint64_t Key;
        int ManifoldIndex;
        Collider* A;  // the lower id
        Collider* B;
        const btPersistentManifold* Manifold;
        bool ABodyZero;  // A is the manifold's first body
        float Closest;   // smallest distance among its points, metres
    };
    struct Pair {
        uint64_t Key;
        Collider* A;
        Collider* B;
        bool Trigger;
    };
    struct Event {
        EventKind Kind;
        Ref<Collider> A;
        Ref<Collider> B;
        // A's points, then as many seen from B.
        uint32_t FirstPoint;
        uint32_t PointCount;
        Vector3 VelocityA;
        Vector3 VelocityB;
    };
    struct Listener {
        Ref<Component> Owner;
        ICollisionListener* Target;
    };

    void Enter(const Candidate& candidate);
    void Exit(const Pair& pair);
    void DeliverTo(const Event& event, bool toA);
    void FindListeners(GameObject& object);

    std::vector<Candidate> _candidates;
    std::vector<Pair> _pairs;
    std::vector<Pair> _nextPairs;
    std::vector<Event> _events;
    std::vector<ContactPoint> _points;
    std::vector<Listener> _listeners;
};

}  // namespace Engine::detail
