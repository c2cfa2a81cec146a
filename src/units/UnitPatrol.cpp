#include "units/UnitPatrol.h"

#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Transform.h"

namespace Volley {

bool UnitPatrol::IsOnWaypoint(const Engine::NavMeshAgent& agent, const ::Volley::Waypoint& waypoint) {
    Engine::Vector3 position = agent.GetTransform().Position();
    float dx = position.x - waypoint.Position.x;
    float dz = position.z - waypoint.Position.z;
    float stopping = agent.StoppingDistance();
    return dx * dx + dz * dz <= stopping * stopping;
}

Engine::Subscription UnitPatrol::StartObserve(Engine::NavMeshAgent& agent) {
    return Engine::Subscription(std::make_shared<Walking>(*this, agent));
}

UnitPatrol::Walking::Walking(UnitPatrol& patrol, Engine::NavMeshAgent& agent)
    : _patrol(patrol), _agent(agent) {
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
    if (_agent) {
        _patrol._isOnPoint.SetValue(IsOnWaypoint(*_agent, _patrol._waypoint.Value()));
    }
}

void UnitPatrol::Walking::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    _frames.Dispose();
    _waypoints.Dispose();
    _patrol._isOnPoint.SetValue(false);
}

}  // namespace Volley
