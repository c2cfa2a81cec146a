#pragma once
// Voxelises walkable triangles with Recast and turns the result into a
// single-tile Detour mesh. Private to engine/nav.
#include <memory>

#include <DetourNavMesh.h>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace Engine::Detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Polygon flags are one bit per area (1 << area), never 0, so a query filter's
// include flags are an area mask. Detour areas are the engine's area + 1:
// Recast reserves area 0 for "not walkable".
inline constexpr unsigned char AreaOffset = 1;

// At most this many voxel cells along each side of the walkable area.
inline constexpr int MaxGridSide = 2048;

// Throws what BuildNavMesh would for ground it refuses, without building:
// a build on another thread is checked first on the caller's.
void CheckNavMeshInput(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);

// Null when the input has no walkable triangles or the build fails. Throws
// std::length_error for ground wider or deeper than MaxGridSide cells, or
// with no extent.
DetourMeshPtr BuildNavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);

}  // namespace Engine::Detail
