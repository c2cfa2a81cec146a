#pragma once
// Terrain: ground with height, authored as a rectangle of `Size` metres
// (x by z) around its object, a grid spacing, a base colour, a noise seed and
// a list of shapes (hills, ridges, valleys with water). When its object wakes
// it builds, on that object:
//   - the ground's render meshes: faceted triangles whose colours vary with
//     noise, slope, water banks and worn paths (one renderer per shade);
//   - a MeshCollider over the same triangles, for missiles, bodies and props;
//   - beyond the rectangle, scenery that hides where the ground ends: rising
//     hills, tree lines and rocks (render only: no collider, not walkable),
//     cut into square tiles of one renderer per tile and colour, so what a
//     camera does not see is left out before it is drawn.
// The navigation mesh reads its walkable triangles (AddWalkable): the
// triangles above water; Recast drops those steeper than the agents' slope.
//
// The object may be moved (a translation); it is not meant to be turned or
// scaled.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/terrain/Heightfield.h"
#include "engine/terrain/TerrainFeature.h"

namespace Engine {

class MeshCollider;
class MeshRenderer;
struct NavMeshBuildInput;

class Terrain final : public Component {
public:
    // Authored settings; read when the object wakes.
    void SetSize(const Vector2& size) { _size = size; }
    void SetCell(float cell) { _cell = cell; }
    void SetColour(const Vector4& colour) { _colour = colour; }
    void SetSeed(int seed) { _seed = seed; }
    void SetFeatures(std::vector<TerrainFeature> features) { _features = std::move(features); }
    void SetScenery(bool scenery) { _scenery = scenery; }
    // Only the scenery, around a rectangle of ground drawn by something else
    // (a flat plane at the object's height): no ground meshes, no collider,
    // nothing walkable.
    void SetSceneryOnly(bool sceneryOnly) { _sceneryOnly = sceneryOnly; }

    static constexpr float MaxSize = 500.0f;
    // Highest a worn path lies above the ground, metres: a mark meant to
    // show on a path lies higher.
    static constexpr float PathClearance = 0.035f;

    // Builds now if the object has not woken yet; building twice does nothing.
    void Build();
    const Heightfield& Heights();

    // World height of the ground under a world point's x and z (the edge's
    // height beyond the rectangle), and whether the rectangle covers it.
    float GroundHeight(const Vector3& world);
    bool Covers(const Vector3& world);

    // Paths worn along routes: lines of world points, drawn about `width`
    // metres wide in a dirt colour, as smooth bands that lie on the ground
    // (not whole cells). Replaces earlier paths.
    void SetWornPaths(const std::vector<std::vector<Vector3>>& paths, float width);

    // The ground's triangles under a convex polygon of world (x, z) points,
    // cut to it and lifted `lift` metres, in world space (see
    // Heightfield::Drape). For marks that must follow the slopes.
    void Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out);
    void Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out,
               Heightfield::DrapeScratch& scratch);

    // Where the level's cameras stand (world points): the scenery reaches
    // far enough beyond them and keeps its hills below them. Rebuilds it.
    void SetViewpoints(const std::vector<Vector3>& points);

    // World-space walkable triangles (those not under water).
    void AddWalkable(NavMeshBuildInput& input);

    // The renderers of the ground and of the scenery, for tests and tools.
    const std::vector<MeshRenderer*>& GroundRenderers() const { return _groundRenderers; }
    const std::vector<MeshRenderer*>& SceneryRenderers() const { return _sceneryRenderers; }

protected:
    void Awake() override;

private:
    void BuildGround();
    void BuildScenery();
    int CellColour(int i, int j) const;
    // Adds the worn paths' bands to the ground's shades.
    void DrapePaths(std::map<int, std::vector<Vector3>>& bands) const;

    Vector2 _size{100.0f, 100.0f};
    float _cell = 2.0f;
    Vector4 _colour{0.42f, 0.62f, 0.3f, 1.0f};
    int _seed = 0;
    bool _scenery = true;
    bool _sceneryOnly = false;
    std::vector<TerrainFeature> _features;

    bool _built = false;
    Heightfield _heights;
    std::vector<std::vector<Vector2>> _paths;
    std::vector<Vector3> _viewpoints;
    float _pathWidth = 0.0f;
    MeshCollider* _collider = nullptr;
    std::vector<MeshRenderer*> _groundRenderers;
    std::vector<MeshRenderer*> _sceneryRenderers;
};

}  // namespace Engine
