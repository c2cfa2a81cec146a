#include "units/NavMeshExtensions.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"

namespace Volley::NavMeshExtensions {

Engine::Vector3 SampleToNavMesh(const Engine::Vector3& position, int areaMask) {
    if (!Engine::NavMesh::HasCurrent()) {
        return position;
    }
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::Current().SamplePosition(position, SampleDistance, areaMask, hit)) {
        return hit.Position;
    }
    return position;
}

}  // namespace Volley::NavMeshExtensions
