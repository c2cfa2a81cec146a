#include "engine/nav/NavMeshAgent.h"

#include "engine/core/EngineContext.h"
#include "engine/nav/detail/NavWorld.h"

namespace Engine {

NavMeshAgent::~NavMeshAgent() {
    Leave();
}

void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    ApplyParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    ApplyParameters();
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    ApplyParameters();
}

void NavMeshAgent::SetHeight(float height) {
    _height = height;
    ApplyParameters();
}

void NavMeshAgent::SetAreaMask(int areaMask) {
    _areaMask = areaMask;
    if (_world != nullptr) {
        _world->SetAreaMask(*this);
    }
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    ApplyParameters();
}

void NavMeshAgent::ApplyParameters() {
    if (_world != nullptr) {
        _world->ApplyParameters(*this);
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    TryJoin();
    if (_world != nullptr && _world->IsBuilding()) {
        return _world->DeferMove(*this, target);
    }
    return IsOnNavMesh() && _world->RequestMove(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (_world != nullptr) {
        _world->ResetMove(*this);
    }
    ClearPath();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    TryJoin();
    if (_world != nullptr && _world->IsBuilding()) {
        // Placed from there once the mesh is built.
        ClearPath();
        GetTransform().SetPosition(position);
        return true;
    }
    return _world != nullptr && _world->Warp(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const {
    // On a mesh still carved, as it will be once placed: the game sees no
    // difference while the level loads.
    return _world != nullptr && (_crowdIndex >= 0 || _world->IsBuilding());
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return IsOnNavMesh() && (_hasPath || _pathPending) ? _status : NavMeshPathStatus::Invalid;
}

void NavMeshAgent::PathCorners(std::vector<Vector3>& corners) const {
    if (IsOnNavMesh()) {
        _world->Corners(*this, corners);
    } else {
        corners.clear();
    }
}

float NavMeshAgent::RemainingDistance() const {
    return IsOnNavMesh() ? _world->RemainingDistance(*this) : 0.0f;
}

Vector3 NavMeshAgent::Velocity() const {
    return IsOnNavMesh() ? _world->Velocity(*this) : Vector3{0.0f};
}

void NavMeshAgent::OnEnable() {
    TryJoin();
    // Until it stands on a mesh, each Update tries again.
    WakeUpdate();
}

void NavMeshAgent::OnDisable() {
    Leave();
}

// Joins a mesh built after the agent was enabled (a level's mesh is built
// once its template, agents included, exists).
void NavMeshAgent::Update() {
    TryJoin();
    if (_world != nullptr) {
        SitOutUpdate();
    }
}

void NavMeshAgent::TryJoin() {
    if (_world != nullptr || !IsActiveAndEnabled()) {
        return;
    }
    if (NavMesh* mesh = GetContext().Find<NavMesh>()) {
        mesh->World().Join(*this);
    }
}

void NavMeshAgent::Leave() {
    if (_world != nullptr) {
        _world->Leave(*this);
    }
    ClearPath();
}

void NavMeshAgent::ClearPath() {
    _deferredMove = false;
    _moving = false;
    _pathPending = false;
    _hasPath = false;
    _arrived = false;
    _status = NavMeshPathStatus::Invalid;
}

}  // namespace Engine
