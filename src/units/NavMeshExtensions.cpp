/*
 * Moves a position onto the navigation mesh where it can, and otherwise hands it back unchanged.
 */
#include "units/NavMeshExtensions.h"

#include "engine/core/EngineContext.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"

namespace Volley::NavMeshExtensions {

Engine::Vector3 SampleToNavMesh(const Engine::EngineContext& context, const Engine::Vector3& position,
                                int areaMask) {
    const Engine::NavMesh* mesh = context.Find<Engine::NavMesh>();
    if (mesh == nullptr) {
        return position;
    }
    Engine::NavMeshHit hit;
    // The hit is read only on success; a miss returns the input, so callers cannot tell the two
    // apart.
    if (mesh->SamplePosition(position, SampleDistance, areaMask, hit)) {
        return hit.Position;
    }
    return position;
}

}  // namespace Volley::NavMeshExtensions
