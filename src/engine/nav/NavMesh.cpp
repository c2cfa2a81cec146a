/*
 * Passes queries and crowd updates on to the NavWorld it owns, which holds the mesh itself. The
 * one thing kept here is the queue of callbacks: WhenBuilt fills it while the world is building,
 * and FinishBuild empties it. No lock guards that queue.
 */
#include "engine/nav/NavMesh.h"

#include <utility>

#include "engine/nav/detail/NavWorld.h"

namespace Engine {

NavMesh::NavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& build,
                 const NavCrowdSettings& crowd)
    : _world(std::make_unique<Detail::NavWorld>(input, build, crowd)) {}

NavMesh::NavMesh(Background, const NavMeshBuildInput& input, const NavMeshBuildSettings& build,
                 const NavCrowdSettings& crowd)
    : _world(std::make_unique<Detail::NavWorld>(input, build, crowd, true)) {}

std::unique_ptr<NavMesh> NavMesh::BuildInBackground(const NavMeshBuildInput& input,
                                                    const NavMeshBuildSettings& build,
                                                    const NavCrowdSettings& crowd) {
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<NavMesh>(new NavMesh(Background{}, input, build, crowd));
}

// Defined here, where NavWorld is a complete type; unique_ptr cannot delete the type the header
// only forward-declares.
NavMesh::~NavMesh() = default;

bool NavMesh::IsBuilding() const {
    return _world->IsBuilding();
}

bool NavMesh::BuildFinished() const {
    return _world->BuildFinished();
}

void NavMesh::FinishBuild() {
    if (!_world->IsBuilding()) {
        return;
    }
    _world->FinishBuild();
    // Taken out first: a callback may replace (destroy) this mesh.
    std::vector<std::function<void()>> callbacks = std::move(_whenBuilt);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _whenBuilt.clear();
    // The loop touches only the local vector, never a member, so it survives the mesh being
    // destroyed midway.
    for (std::function<void()>& callback : callbacks) {
        callback();
    }
}

void NavMesh::WhenBuilt(std::function<void()> callback) {
    if (_world->IsBuilding()) {
        _whenBuilt.push_back(std::move(callback));
    } else {
        // Runs before WhenBuilt returns, on the caller's stack.
        callback();
    }
}

bool NavMesh::IsEmpty() const {
    return _world->IsEmpty();
}

int NavMesh::PolygonCount() const {
    return _world->PolygonCount();
}

const NavMeshBuildSettings& NavMesh::BuildSettings() const {
    return _world->BuildSettings();
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const {
    return _world->SamplePosition(point, maxDistance, areaMask, hit);
}

void NavMesh::Update(float deltaTime) {
    _world->Update(deltaTime);
}

int NavMesh::AgentCount() const {
    return _world->AgentCount();
}

}  // namespace Engine
