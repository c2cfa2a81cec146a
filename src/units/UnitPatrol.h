#pragma once
// Where a unit should stand and whether it stands there. The squad writes the
// waypoint; IsOnPoint is kept up to date only while an observer from
// StartObserve lives (the unit holds one in its Patrol state).
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "units/Waypoint.h"

namespace Engine {
class NavMeshAgent;
class Transform;
}  // namespace Engine

namespace Volley {

class UnitPatrol final {
public:
    // The observer: keeps IsOnPoint up to date until disposed, which turns it false.
    class Walking final : public Engine::IDisposable {
    public:
        Walking(UnitPatrol& patrol, Engine::NavMeshAgent& agent);
        void Dispose() override;

    private:
        void Test();

        UnitPatrol& _patrol;
        Engine::Ref<Engine::NavMeshAgent> _agent;
        // The agent's object's, valid while the agent lives: the test every
        // frame skips the hop through the object.
        const Engine::Transform& _transform;
        Engine::Subscription _frames;
        Engine::Subscription _waypoints;
        bool _disposed = false;
    };

    UnitPatrol() = default;
    UnitPatrol(const UnitPatrol&) = delete;
    UnitPatrol& operator=(const UnitPatrol&) = delete;

    const Engine::IReadOnlyReactiveProperty<::Volley::Waypoint>& Waypoint() const { return _waypoint; }
    const Engine::IReadOnlyReactiveProperty<bool>& IsOnPoint() const { return _isOnPoint; }

    void SetWaypoint(const ::Volley::Waypoint& waypoint) { _waypoint.SetValue(waypoint); }
    // Keeps the current rotation, so the unit still turns to its slot's facing.
    void SetWaypointPosition(const Engine::Vector3& position) {
        _waypoint.SetValue(::Volley::Waypoint(position, _waypoint.Value().Rotation));
    }

    // The observer goes into the composite of the state that wants IsOnPoint.
    Engine::Subscription StartObserve(Engine::NavMeshAgent& agent);

    // On point: within the agent's stopping distance of the waypoint on the
    // ground plane (height ignored).
    static bool IsOnWaypoint(const Engine::NavMeshAgent& agent, const ::Volley::Waypoint& waypoint);

private:
    Engine::ReactiveProperty<::Volley::Waypoint> _waypoint;
    Engine::ReactiveProperty<bool> _isOnPoint{false};
};

}  // namespace Volley
