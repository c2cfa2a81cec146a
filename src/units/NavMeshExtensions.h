#pragma once
#include "engine/core/Math.h"

namespace Volley::NavMeshExtensions {

// How far a point may lie from the mesh and still be moved onto it, in metres.
inline constexpr float SampleDistance = 10.0f;

// The nearest point of the current navigation mesh on the areas of `areaMask`
// within SampleDistance; `position` itself when there is none (or no mesh).
Engine::Vector3 SampleToNavMesh(const Engine::Vector3& position, int areaMask);

}  // namespace Volley::NavMeshExtensions
