/*
 * Carves walkable triangles into a single-tile Detour mesh with Recast. The settings become a grid
 * configuration in cells, the ground is voxelised and filtered, obstacles are cut out, and what
 * remains is traced into contours, polygons and height detail that CreateDetourMesh packs for
 * Detour. Each stage reads the result of the one before, so their order is fixed. Ground too large
 * or too thin for the grid throws std::length_error; no ground, nothing left to walk on or a
 * failed stage returns null.
 */
#include "engine/nav/detail/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace Engine::Detail {
namespace {

// These deleters let unique_ptr release Recast's objects through Recast's own free functions, so
// each early return in the build cleans up after itself.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourSetDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct PolyMeshDetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Needs at least one vertex, which both callers check first.
rcConfig MakeConfig(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
    rcConfig config{};
    config.cs = s.CellSize;
    config.ch = s.CellHeight;
    config.walkableSlopeAngle = s.AgentMaxSlope;
    // Clearance and radius round up and climb rounds down, so the grid does not promise an agent
    // more than it can do. The defaults give 2.0 / 0.2 = 10 cells of height, 0.4 / 0.2 = 2 of
    // climb and 0.5 / 0.25 = 2 of radius.
    config.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / s.CellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / s.CellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / s.CellSize));
    config.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / s.CellSize);
    config.maxSimplificationError = s.MaxEdgeError / s.CellSize;
    // Recast counts region sizes in cells, hence the division by a cell's area: 4 m² at 0.25 m is
    // 4 / 0.0625 = 64 cells, and 25 m² is 400.
    config.minRegionArea = static_cast<int>(s.MinRegionArea / (s.CellSize * s.CellSize));
    config.mergeRegionArea = static_cast<int>(s.MergeRegionArea / (s.CellSize * s.CellSize));
    // Six is the most vertices Detour accepts in a polygon.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = s.DetailSampleDistance;
    config.detailSampleMaxError = s.DetailSampleMaxError;
    // Recast reads the vertices as one run of floats, so Vector3 must stay three packed floats.
    rcCalcBounds(&input.Vertices[0].x, static_cast<int>(input.Vertices.size()), config.bmin, config.bmax);
    // Span tops are rounded up to whole cells above the grid's floor. With the
    // floor just under one cell below the lowest ground, that ground comes out
    // at its true height instead of up to a cell above it (flat fields are
    // exact; higher ground may still sit up to CellHeight high).
    config.bmin[1] -= s.CellHeight * 0.99f;
    // Room above the highest ground for the agents standing on it.
    config.bmax[1] += s.AgentHeight;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Walkable triangles get their area (shifted past Recast's null area), the
// others stay null.
std::vector<unsigned char> TriangleAreas(rcContext& context, const NavMeshBuildInput& input,
                                         const rcConfig& config) {
    int triangleCount = static_cast<int>(input.Indices.size() / 3);
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    // Recast tests winding and slope together: a triangle facing down fails like one that is too
    // steep.
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, &input.Vertices[0].x,
                            static_cast<int>(input.Vertices.size()), input.Indices.data(), triangleCount,
                            areas.data());
    for (int i = 0; i < triangleCount; ++i) {
        if (areas[i] != RC_NULL_AREA) {
            // Recast's own walkable mark is replaced by the triangle's area. A triangle without an
            // entry counts as area 0, and ids out of range are clamped.
            int area = i < static_cast<int>(input.TriangleAreas.size()) ? input.TriangleAreas[i] : 0;
            areas[i] = static_cast<unsigned char>(std::clamp(area, 0, NavMesh::MaxAreas - 1) + AreaOffset);
        }
    }
    return areas;
}

// Obstacles block every floor where an agent standing on it would reach into
// them: floors from MinY - AgentHeight up to MaxY.
void CutObstacles(rcContext& context, const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                  rcCompactHeightfield& field) {
    std::vector<float> outline;
    for (const auto& obstacle : input.Obstacles) {
        if (obstacle.Footprint.size() < 3) {
            continue;
        }
        outline.clear();
        for (const Vector3& corner : obstacle.Footprint) {
            // The height given here has no effect on the cut, which takes its range from the two
            // arguments below.
            outline.insert(outline.end(), {corner.x, obstacle.MinY, corner.z});
        }
        // With a 2 m agent, an obstacle from 0 to 6 m blocks floors from -2 to 6 m, while a deck
        // at 7 m above it stays walkable.
        rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(obstacle.Footprint.size()),
                             obstacle.MinY - settings.AgentHeight, obstacle.MaxY, RC_NULL_AREA, field);
    }
}

std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> Voxelise(
    rcContext& context, const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
    const rcConfig& config) {
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> field(rcAllocCompactHeightfield());
    if (!solid || !field ||
        !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        return nullptr;
    }
    std::vector<unsigned char> areas = TriangleAreas(context, input, config);
    if (!rcRasterizeTriangles(&context, &input.Vertices[0].x, static_cast<int>(input.Vertices.size()),
                              input.Indices.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              config.walkableClimb)) {
        return nullptr;
    }
    // This filter can turn spans walkable (low steps next to walkable ground) while the two after
    // it only rule spans out. Run later, it could bring back ledges or low passages they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *field)) {
        return nullptr;
    }
    // Cut before eroding, so that agents keep their radius from obstacles too.
    CutObstacles(context, input, settings, *field);
    // Regions grow from the distance field, which must measure from the eroded border, so these
    // three steps keep their order. The border size is 0 because the mesh is one tile with no
    // neighbours to match.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *field) ||
        !rcBuildDistanceField(&context, *field) ||
        !rcBuildRegions(&context, *field, 0, config.minRegionArea, config.mergeRegionArea)) {
        return nullptr;
    }
    return field;
}

DetourMeshPtr CreateDetourMesh(const rcPolyMesh& polys, const rcPolyMeshDetail& detail,
                               const NavMeshBuildSettings& settings, const rcConfig& config) {
    std::vector<unsigned short> flags(polys.npolys);
    for (int i = 0; i < polys.npolys; ++i) {
        // Each polygon gets one flag bit for its area, matching the agents' area masks: area 3
        // becomes 1 << 3 = 8. Detour's flags are 16 bits wide, so ids must stay below 16.
        flags[i] = static_cast<unsigned short>(1u << (polys.areas[i] - AreaOffset));
    }
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    // The areas go in still shifted by AreaOffset, so code reading them back from the mesh must
    // subtract it.
    params.polyAreas = polys.areas;
    params.polyFlags = flags.data();
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants these in metres, unlike the cell counts in `config`.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    // Polygon vertices are stored as whole cells from this corner; Detour needs it with cs and ch
    // to turn them back into metres.
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Detour copies everything into one new block, so `flags` and the Recast meshes may go once
    // this returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return nullptr;
    }
    DetourMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. Until then it is still
    // ours, so the failure path frees it.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

// The voxel grid's memory and build time grow with its cell count: refuse a
// walkable area that no device could carve, or one with no extent at all,
// before Recast allocates for it.
void CheckGrid(const rcConfig& config) {
    const bool finite = std::isfinite(config.bmin[0]) && std::isfinite(config.bmin[2]) &&
                        std::isfinite(config.bmax[0]) && std::isfinite(config.bmax[2]) &&
                        std::isfinite(config.bmin[1]) && std::isfinite(config.bmax[1]);
    // Measured from the bounds and in doubles, because a huge extent would not fit the integer
    // width and height.
    const double across = static_cast<double>(config.bmax[0]) - config.bmin[0];
    const double deep = static_cast<double>(config.bmax[2]) - config.bmin[2];
    const double side = static_cast<double>(MaxGridSide) * config.cs;
    // Rounding up keeps an extent just over the limit from reading as equal to it: 500.2 m is
    // reported as 501. Call it with finite values only, as an endless one has no integer form.
    auto metres = [](double value) { return std::to_string(static_cast<long long>(std::ceil(value))); };
    if (!finite || across / config.cs > MaxGridSide || deep / config.cs > MaxGridSide) {
        throw std::length_error(
            "the walkable ground spans " +
            (finite ? metres(across) + " m by " + metres(deep) + " m" : std::string("an endless area")) +
            ", more than the " + metres(side) + " m by " + metres(side) + " m a navigation mesh may cover");
    }
    // Recast rounds the grid to the nearest cell, so a strip under half a cell wide gets none: 0.1
    // m at 0.25 m cells is 0.4, which becomes 0.
    if (config.width < 1 || config.height < 1) {
        throw std::length_error("the walkable ground has no extent");
    }
}

}  // namespace

// Applies BuildNavMesh's size test without carving, so ground that is too large throws here
// already. Input without triangles passes, since the build answers it with null.
void CheckNavMeshInput(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    if (!input.Vertices.empty() && input.Indices.size() >= 3) {
        CheckGrid(MakeConfig(input, settings));
    }
}

DetourMeshPtr BuildNavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    if (input.Vertices.empty() || input.Indices.size() < 3) {
        return nullptr;
    }
    rcContext context(false);
    rcConfig config = MakeConfig(input, settings);
    CheckGrid(config);
    auto field = Voxelise(context, input, settings, config);
    if (!field) {
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourSetDeleter> contours(rcAllocContourSet());
    // The edge length limit takes effect through the flag, which splits long edges along walls.
    if (!contours || !rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen,
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    // No polygons means that nothing walkable survived, for instance when obstacles cover all the
    // ground; that counts as no mesh.
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        polys->npolys == 0) {
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the voxel field again, so `field` has to live until this step is
    // done.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *field, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return nullptr;
    }
    return CreateDetourMesh(*polys, *detail, settings, config);
}

}  // namespace Engine::Detail
