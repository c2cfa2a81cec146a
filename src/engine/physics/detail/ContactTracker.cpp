/*
 * Finds which collider pairs began or stopped touching in a step and tells the listeners on both
 * sides. Collect boils the manifolds down to one candidate per pair, sorted by key, and merges
 * that list with the sorted pairs of the step before, queuing events through Enter and Exit.
 * Deliver then plays the queue, reading contact points from the shared point list by index. Each
 * Collect empties the queue and the points, so Deliver has to run before the next one.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/physics/detail/ObjectLookup.h"
#include "engine/scene/GameObject.h"

namespace Engine::detail {

namespace {

// With the lower id in the upper half, keys sort by lower id, then by higher. Ids 2 and 5 give
// 0x0000000200000005.
uint64_t PairKey(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(low) << 32) | high;
}

bool Participates(const Ref<Collider>& collider) {
    return collider && collider->IsInWorld();
}

}  // namespace

void ContactTracker::Reserve(std::size_t bodies) {
    // A body rests on the ground and touches a few others; an entering pair
    // keeps up to four points seen from each side.
    constexpr std::size_t PairsPerBody = 4;
    constexpr std::size_t PointsPerBody = 8;
    // For 100 bodies this asks for 400 pairs and 800 points. The 101st needs 404 pairs, which the
    // doubling below raises to 800.
    std::size_t pairs = bodies * PairsPerBody;
    if (_pairs.capacity() >= pairs) {
        return;
    }
    // Doubling, so that a level adding its bodies one by one reserves a few
    // times rather than once per body.
    pairs = std::max(pairs, 2 * _pairs.capacity());
    _candidates.reserve(pairs);
    _pairs.reserve(pairs);
    _nextPairs.reserve(pairs);
    _events.reserve(pairs);
    _points.reserve(pairs / PairsPerBody * PointsPerBody);
}

// Works in three passes: one candidate per touching manifold, then one per pair, then the merge
// with the last step's pairs.
void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    _candidates.clear();
    _events.clear();
    _points.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Starts beyond the tolerance so that the first point within it is accepted; touching
        // stays -1 when none is.
        float closest = Tolerance + 1.0f;
        int touching = -1;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            float distance = manifold->getContactPoint(k).getDistance();
            if (distance <= Tolerance && distance < closest) {
                closest = distance;
                touching = k;
            }
        }
        if (touching < 0) {
            continue;
        }
        // The closest point decides which parts of compound bodies the manifold counts for,
        // through its child indices.
        const btManifoldPoint& point = manifold->getContactPoint(touching);
        Collider* first = ColliderOf(manifold->getBody0(), point.m_index0);
        Collider* second = ColliderOf(manifold->getBody1(), point.m_index1);
        if (first == nullptr || second == nullptr || first == second) {
            continue;
        }
        uint32_t firstId = first->State()->Id;
        uint32_t secondId = second->State()->Id;
        // Bullet may list the two bodies in either order. Ordering by id gives the pair the same
        // key in each step, and firstIsA remembers how to turn the normals.
        bool firstIsA = firstId < secondId;
        _candidates.push_back({firstIsA ? PairKey(firstId, secondId) : PairKey(secondId, firstId), i,
                               firstIsA ? first : second, firstIsA ? second : first, manifold, firstIsA,
                               closest});
    }
    // Sorted by pair, then by manifold: the same order on every run.
    std::sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.Key != b.Key ? a.Key < b.Key : a.ManifoldIndex < b.ManifoldIndex;
    });
    // Parts of compound bodies bring several manifolds for one pair: keep the
    // first, touching when any of them is.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _candidates.size(); ++i) {
        // Equal keys are neighbours after the sort. Only the distance is merged; the contact
        // points reported come from the manifold kept.
        if (kept > 0 && _candidates[kept - 1].Key == _candidates[i].Key) {
            _candidates[kept - 1].Closest = std::min(_candidates[kept - 1].Closest, _candidates[i].Closest);
        } else {
            _candidates[kept++] = _candidates[i];
        }
    }
    _candidates.resize(kept);

    _nextPairs.clear();
    std::size_t j = 0;
    // Both lists are sorted by key, so one walk compares them. With old pairs 2-5 and 3-4 and
    // candidates 2-5 and 3-7 (touching), 2-5 carries over, 3-4 exits and 3-7 enters.
    for (const Candidate& candidate : _candidates) {
        while (j < _pairs.size() && _pairs[j].Key < candidate.Key) {
            Exit(_pairs[j++]);
        }
        if (j < _pairs.size() && _pairs[j].Key == candidate.Key) {
            // The old pair is kept with its trigger flag, so its exit is of the same kind as its
            // enter even if a collider's trigger setting changed meanwhile.
            _nextPairs.push_back(_pairs[j++]);
        } else if (candidate.Closest <= 0.0f) {
            Enter(candidate);
            _nextPairs.push_back({candidate.Key, candidate.A, candidate.B,
                                  candidate.A->IsTrigger() || candidate.B->IsTrigger()});
        }
    }
    while (j < _pairs.size()) {
        Exit(_pairs[j++]);
    }
    // Swapping keeps the reserved room of both lists. The new pairs are already in key order, as
    // the next merge needs.
    _pairs.swap(_nextPairs);
}

void ContactTracker::Enter(const Candidate& candidate) {
    bool trigger = candidate.A->IsTrigger() || candidate.B->IsTrigger();
    // Velocities are taken now because listeners of earlier events may change them before this one
    // is delivered.
    Event event{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                candidate.A,
                candidate.B,
                static_cast<uint32_t>(_points.size()),
                0,
                ContactVelocity(*candidate.A),
                ContactVelocity(*candidate.B)};
    if (!trigger) {
        const btPersistentManifold& manifold = *candidate.Manifold;
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            if (point.getDistance() > Tolerance) {
                continue;
            }
            // Bullet's normal points from the manifold's second body to its first.
            Vector3 normal = FromBullet(point.m_normalWorldOnB);
            Vector3 position =
                (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            // A's copy of the normal points from B towards A, whichever of them Bullet listed
            // first.
            _points.push_back({position, candidate.ABodyZero ? normal : -normal, point.getDistance()});
        }
        event.PointCount = static_cast<uint32_t>(_points.size()) - event.FirstPoint;
        // B's mirrored copies follow A's points directly. With FirstPoint 6 and PointCount 3, A
        // reads points 6 to 8 and B reads 9 to 11.
        for (uint32_t k = 0; k < event.PointCount; ++k) {
            ContactPoint seenFromB = _points[event.FirstPoint + k];
            seenFromB.Normal = -seenFromB.Normal;
            _points.push_back(seenFromB);
        }
    }
    _events.push_back(std::move(event));
}

void ContactTracker::Exit(const Pair& pair) {
    _events.push_back({pair.Trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair.A, pair.B, 0, 0,
                       Vector3{0.0f}, Vector3{0.0f}});
}

// Tests both halves of the key, since the collider may be either side. Erasing keeps the order of
// the rest, which the merge in Collect relies on.
void ContactTracker::Forget(uint32_t colliderId) {
    std::erase_if(_pairs, [colliderId](const Pair& pair) {
        return static_cast<uint32_t>(pair.Key >> 32) == colliderId ||
               static_cast<uint32_t>(pair.Key) == colliderId;
    });
}

void ContactTracker::Clear() {
    _candidates.clear();
    _pairs.clear();
    _nextPairs.clear();
    _events.clear();
    _points.clear();
    _listeners.clear();
}

void ContactTracker::Deliver() {
    // Listeners may disable or destroy colliders; each delivery checks first.
    for (const Event& event : _events) {
        DeliverTo(event, true);
        DeliverTo(event, false);
    }
    _events.clear();
}

void ContactTracker::DeliverTo(const Event& event, bool toA) {
    const Ref<Collider>& self = toA ? event.A : event.B;
    const Ref<Collider>& other = toA ? event.B : event.A;
    if (!Participates(self) || !Participates(other)) {
        return;
    }
    // Listeners are gathered before the first callback, so a callback that adds or removes
    // components does not disturb a walk over them.
    _listeners.clear();
    FindListeners(self->GetGameObject());
    Rigidbody* body = self->AttachedRigidbody();
    // A collider on a child object also reports to its rigidbody's object; when both are the same
    // object, its listeners are called once.
    if (body != nullptr && &body->GetGameObject() != &self->GetGameObject()) {
        FindListeners(body->GetGameObject());
    }
    for (const Listener& listener : _listeners) {
        // The listener called just before may have taken either collider out of the world.
        if (!Participates(self) || !Participates(other)) {
            return;
        }
        if (!listener.Owner || !listener.Owner->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        switch (event.Kind) {
            case EventKind::CollisionEnter: {
                Collision collision;
                collision.OtherCollider = other.Get();
                collision.OtherRigidbody = other->AttachedRigidbody();
                collision.Contacts = std::span<const ContactPoint>(
                    _points.data() + event.FirstPoint + (toA ? 0 : event.PointCount), event.PointCount);
                // The other side's velocity minus one's own: for A at 2 and B at -1 along an axis,
                // A is told -3 and B is told 3.
                collision.RelativeVelocity =
                    toA ? event.VelocityB - event.VelocityA : event.VelocityA - event.VelocityB;
                listener.Target->OnCollisionEnter(collision);
                break;
            }
            case EventKind::CollisionExit:
                listener.Target->OnCollisionExit(*other);
                break;
            case EventKind::TriggerEnter:
                listener.Target->OnTriggerEnter(*other);
                break;
            case EventKind::TriggerExit:
                listener.Target->OnTriggerExit(*other);
                break;
        }
    }
}

void ContactTracker::FindListeners(GameObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* listener = dynamic_cast<ICollisionListener*>(component.get())) {
            // The interface pointer cannot tell when its component is destroyed, so a Ref to the
            // component goes with it and is tested before the call.
            _listeners.push_back({Ref<Component>(component.get()), listener});
        }
    }
}

}  // namespace Engine::detail
