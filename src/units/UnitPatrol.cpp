/*
 * Walking keeps _isOnPoint current from two triggers, each frame update and each waypoint change,
 * and both end in Test. The static IsOnWaypoint applies the same distance check without an
 * observer.
 */
#include "units/UnitPatrol.h"

#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Transform.h"

namespace Volley {

namespace {

bool IsWithin(const Engine::Vector3& position, float stopping, const ::Volley::Waypoint& waypoint) {
    float dx = position.x - waypoint.Position.x;
    float dz = position.z - waypoint.Position.z;
    // Comparing squares avoids a root, and the edge counts as arrived: with stopping 5, offsets of
    // 3 and 4 give 25 <= 25.
    return dx * dx + dz * dz <= stopping * stopping;
}

}  // namespace

bool UnitPatrol::IsOnWaypoint(const Engine::NavMeshAgent& agent, const ::Volley::Waypoint& waypoint) {
    return IsWithin(agent.GetTransform().Position(), agent.StoppingDistance(), waypoint);
}

Engine::Subscription UnitPatrol::StartObserve(Engine::NavMeshAgent& agent) {
    return Engine::Subscription(std::make_shared<Walking>(*this, agent));
}

UnitPatrol::Walking::Walking(UnitPatrol& patrol, Engine::NavMeshAgent& agent)
    : _patrol(patrol), _agent(agent), _transform(agent.GetTransform()) {
    // This first test does not ask whether the agent is on the mesh; the subscribed ones do.
    Test();
    auto onMesh = [this] { return _agent && _agent->IsOnNavMesh(); };
    _frames = agent.GetContext().Get<Engine::FrameStreams>().EveryUpdate().Subscribe(
        [this, onMesh](const int64_t&) {
            if (onMesh()) {
                Test();
            }
        });
    _waypoints = _patrol._waypoint.Subscribe([this, onMesh](const ::Volley::Waypoint&) {
        if (onMesh()) {
            Test();
        }
    });
}

void UnitPatrol::Walking::Test() {
    if (const Engine::NavMeshAgent* agent = _agent.Get()) {
        _patrol._isOnPoint.SetValue(
            IsWithin(_transform.Position(), agent->StoppingDistance(), _patrol._waypoint.Value()));
    }
}

void UnitPatrol::Walking::Dispose() {
    // Without this guard, a repeated Dispose could turn off a value that a newer observer has set.
    if (_disposed) {
        return;
    }
    _disposed = true;
    _frames.Dispose();
    _waypoints.Dispose();
    // Written after both subscriptions end, so no later test from this observer overwrites it.
    _patrol._isOnPoint.SetValue(false);
}

}  // namespace Volley
