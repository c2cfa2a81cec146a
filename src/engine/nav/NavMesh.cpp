#include "engine/nav/NavMesh.h"

#include "engine/nav/detail/NavWorld.h"

namespace Engine {

NavMesh::NavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& build,
                 const NavCrowdSettings& crowd)
    : _world(std::make_unique<Detail::NavWorld>(input, build, crowd)) {}

NavMesh::~NavMesh() = default;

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
