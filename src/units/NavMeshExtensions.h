#pragma once
#include "engine/core/Math.h"

namespace Engine {
class EngineContext;
}

namespace Volley::NavMeshExtensions {

// How far a point may lie from the mesh and still be moved onto it, in metres.
inline constexpr float SampleDistance = 10.0f;

// The nearest point of the navigation mesh of `context` on the areas of
// `areaMask` within SampleDistance; `position` itself when there is none (or no mesh).
Engine::Vector3 SampleToNavMesh(const Engine::EngineContext& context, const Engine::Vector3& position,
                                int areaMask);

}  // namespace Volley::NavMeshExtensions
