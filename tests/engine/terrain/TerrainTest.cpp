/*
 * Checks how a heightfield is shaped, sampled and draped with polygons, and what the terrain built
 * on it gives to navigation, physics and rendering. Expected values come mostly from an
 * independent source: a flat field with the same seed, a polygon's own area, or the ground height
 * under a point. The scene tests build their ground through AddTerrain and then pass the scene to
 * a nav mesh, physics world or renderer, so the terrain has to be awake before that. In map
 * coordinates the y of a Vector2 is the world's z.
 */
#include "engine/terrain/Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTestWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/Heightfield.h"

namespace {

using Engine::Heightfield;
using Engine::Terrain;
using Engine::TerrainFeature;
using Engine::Vector2;
using Engine::Vector3;

// A negative height sinks the ground instead, as the "sunken hill" case does.
TerrainFeature Hill(Vector2 at, float radius, float height) {
    TerrainFeature hill;
    hill.Kind = TerrainFeature::Shape::Hill;
    hill.At = at;
    hill.Radius = radius;
    hill.Height = height;
    return hill;
}

// Width is the full breadth across the line: with a width of 8 the ridge ends 4 m to either side.
TerrainFeature Ridge(Vector2 from, Vector2 to, float width, float height) {
    TerrainFeature ridge;
    ridge.Kind = TerrainFeature::Shape::Ridge;
    ridge.From = from;
    ridge.To = to;
    ridge.Width = width;
    ridge.Height = height;
    return ridge;
}

// Depth is given as a positive number and lowers the ground, so a depth of 3 puts the floor at -3.
// The points form a line the valley follows, and width is again the full breadth.
TerrainFeature Valley(std::vector<Vector2> points, float width, float depth, bool water) {
    TerrainFeature valley;
    valley.Kind = TerrainFeature::Shape::Valley;
    valley.Points = std::move(points);
    valley.Width = width;
    valley.Depth = depth;
    valley.Water = water;
    return valley;
}

// A terrain on an object that wakes once its settings are in place, as a
// level's terrain does when the level is built.
Terrain& AddTerrain(Engine::Scene& scene, Vector2 size, std::vector<TerrainFeature> features,
                    bool scenery = false, float cell = 1.0f, int seed = 3) {
    auto& object = scene.CreateGameObject("Ground");
    // Switched off before the component is added, so that the terrain cannot wake with its default
    // size and an empty feature list.
    object.SetActive(false);
    auto& terrain = object.AddComponent<Terrain>();
    terrain.SetSize(size);
    terrain.SetCell(cell);
    terrain.SetSeed(seed);
    terrain.SetFeatures(std::move(features));
    terrain.SetScenery(scenery);
    object.SetActive(true);
    return terrain;
}

}  // namespace

// Each shape adds (or takes) exactly its own height to the same ground noise.
TEST(HeightfieldTest, ShapesRaiseAndSinkTheGroundByTheirAuthoredAmount) {
    // The outside points lie just past each reach: 11 m from a hill of radius 10, 4.5 m from a
    // ridge with a half width of 4, and 6.5 m from a bowl of radius 6.
    struct Case {
        std::string Name;
        TerrainFeature Feature;
        Vector2 Top;      // where the full height or depth is reached
        Vector2 Outside;  // beyond the shape's reach
        float Change;
    };
    const std::vector<Case> cases{
        {"hill", Hill({5.0f, -4.0f}, 10.0f, 6.0f), {5.0f, -4.0f}, {5.0f, 7.0f}, 6.0f},
        {"ridge", Ridge({-10.0f, 0.0f}, {10.0f, 0.0f}, 8.0f, 4.0f), {3.0f, 0.0f}, {3.0f, 4.5f}, 4.0f},
        {"sunken hill", Hill({0.0f, 0.0f}, 6.0f, -2.0f), {0.0f, 0.0f}, {0.0f, 6.5f}, -2.0f},
    };
    // Same size, cell and seed as the shaped fields, so the noise cancels in the difference and
    // leaves the feature's share alone.
    const Heightfield flat({40.0f, 40.0f}, 1.0f, 9, {});
    for (const Case& c : cases) {
        const Heightfield shaped({40.0f, 40.0f}, 1.0f, 9, {c.Feature});
        EXPECT_NEAR(shaped.Evaluate(c.Top.x, c.Top.y) - flat.Evaluate(c.Top.x, c.Top.y), c.Change, 1e-4f)
            << c.Name;
        EXPECT_NEAR(shaped.Evaluate(c.Outside.x, c.Outside.y), flat.Evaluate(c.Outside.x, c.Outside.y), 1e-5f)
            << c.Name;
    }
    // A valley's floor lies level at its depth, whatever the noise around it.
    const Heightfield valley({40.0f, 40.0f}, 1.0f, 9,
                             {Valley({{-20.0f, 0.0f}, {20.0f, 0.0f}}, 10.0f, 3.0f, false)});
    // 8.5 lies between grid lines, which works because Evaluate gives the shape itself and not the
    // plane of a grid triangle.
    for (float x : {-12.0f, -3.0f, 8.5f}) {
        EXPECT_NEAR(valley.Evaluate(x, 0.0f), -3.0f, 1e-5f) << x;
    }
}

TEST(HeightfieldTest, GroundHeightLiesOnTheGridTrianglesAndMatchesTheShapeAtTheVertices) {
    const Heightfield field({20.0f, 20.0f}, 2.0f, 1, {Hill({1.0f, 1.0f}, 8.0f, 5.0f)});
    ASSERT_EQ(field.CellsX(), 10);
    // The bounds are inclusive because a row has one more vertex than cells: 11 for 10 cells of 2
    // m. The step of 3 visits 0, 3, 6 and 9.
    for (int j = 0; j <= field.CellsZ(); j += 3) {
        for (int i = 0; i <= field.CellsX(); i += 3) {
            const Vector3 p = field.Point(i, j);
            EXPECT_NEAR(field.HeightAt(p.x, p.z), field.Evaluate(p.x, p.z), 1e-4f);
        }
    }
    // Between vertices the height is the plane of the triangle under the point.
    const Vector3 a = field.Point(4, 4);
    const Vector3 b = field.Point(5, 4);
    const Vector3 c = field.Point(5, 5);
    // u and v are shares of the 2 m cell along x and z. Here the height works out as 0.25 a + 0.5
    // b + 0.25 c. With v greater than u the point would lie in the cell's other triangle, and this
    // formula would not hold.
    const float u = 0.75f;
    const float v = 0.25f;  // below the diagonal: triangle a-b-c
    EXPECT_NEAR(field.HeightAt(a.x + 2.0f * u, a.z + 2.0f * v), a.y + (b.y - a.y) * u + (c.y - b.y) * v,
                1e-4f);
    // Beyond the edge the edge's height holds.
    EXPECT_NEAR(field.HeightAt(30.0f, 0.0f), field.HeightAt(10.0f, 0.0f), 1e-5f);
}

TEST(TerrainTest, AnAgentWalkingOverAHillClimbsItAndKeepsToTheGround) {
    Engine::Scene scene;
    // The hill is 28 m across in a field 30 m deep, which leaves a strip of just 1 m on either
    // side for a way round.
    Terrain& terrain = AddTerrain(scene, {60.0f, 30.0f}, {Hill({0.0f, 0.0f}, 14.0f, 4.0f)});
    Engine::NavMeshBuildInput input = Engine::NavMeshBuildInput::FromScene(scene);
    // Stops here if the terrain gave no triangles, since the agent checks below would then say
    // nothing about the hill.
    ASSERT_FALSE(input.Indices.empty());

    NavTest::World world(input);
    const Vector3 start{-24.0f, terrain.GroundHeight({-24.0f, 0.0f, 0.0f}), 0.0f};
    auto& agent = world.AddAgent(start);
    // The agent is stepped once before it is asked whether it stands on the mesh and is given a
    // destination.
    world.Step();
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({24.0f, 0.0f, 0.0f}));
    float highest = -INFINITY;
    float worstGap = 0.0f;
    // The condition is also the probe: whenever it is asked, it records the greatest height and
    // the widest gap to the ground, and it ends the run once the agent is past x = 20. Both
    // records therefore cover the whole walk and not just its last position.
    world.RunUntil(
        [&] {
            const Vector3 at = agent.GetTransform().Position();
            highest = std::max(highest, at.y);
            worstGap = std::max(worstGap, std::abs(at.y - terrain.GroundHeight(at)));
            return at.x > 20.0f;
        },
        30.0f);
    EXPECT_GT(agent.GetTransform().Position().x, 20.0f) << "the agent did not cross the hill";
    // The hill adds 4 m at its top, so asking for 3 m leaves room for ground noise and for a path
    // a little beside the summit.
    EXPECT_GT(highest, start.y + 3.0f) << "the path went round the hill or the agent stayed low";
    // The mesh's height detail is a few decimetres off a curved slope.
    EXPECT_LT(worstGap, 0.5f) << "the agent left the ground";
}

TEST(TerrainTest, SlopesTooSteepAndWaterAreNotWalkable) {
    Engine::Scene scene;
    // A spike 20 m high on a 6 m radius, and a river 12 m wide across the field.
    Terrain& terrain = AddTerrain(
        scene, {60.0f, 60.0f},
        {Hill({-15.0f, -15.0f}, 6.0f, 20.0f), Valley({{-30.0f, 12.0f}, {30.0f, 12.0f}}, 12.0f, 3.0f, true)});
    NavTest::World world(Engine::NavMeshBuildInput::FromScene(scene));
    Engine::NavMeshHit hit;
    // Samples at ground height with a reach of just 0.3 m, so that walkable ground further off is
    // not taken for the spot itself. A larger reach could let the flank or the river bed pass by
    // finding a neighbour.
    auto walkable = [&](float x, float z) {
        const Vector3 at{x, terrain.GroundHeight({x, 0.0f, z}), z};
        return world.Mesh->SamplePosition(at, 0.3f, -1, hit);
    };
    EXPECT_TRUE(walkable(10.0f, -10.0f)) << "open ground";
    // Halfway down the spike; 20 m over a 6 m radius is a mean slope of about 73 degrees.
    EXPECT_FALSE(walkable(-15.0f + 3.0f, -15.0f)) << "the spike's flank";
    EXPECT_FALSE(walkable(0.0f, 12.0f)) << "the river bed";
    // The river reaches 6 m to either side of its line, so 6.5 m is half a metre past its edge.
    EXPECT_TRUE(walkable(0.0f, 12.0f + 6.5f)) << "the bank beyond the water";
}

TEST(TerrainTest, TheColliderMatchesTheGroundHeight) {
    Engine::PhysicsWorld physics;
    Engine::Scene scene;
    // Has to come before AddTerrain, so that the physics world is already in the context when the
    // terrain wakes.
    scene.Context().Provide(physics);
    Terrain& terrain =
        AddTerrain(scene, {40.0f, 40.0f}, {Ridge({-10.0f, 5.0f}, {10.0f, -5.0f}, 10.0f, 5.0f)});
    // Brings the physics world up to date with the scene before the first query.
    physics.SyncTransforms();
    for (const Vector2& p : {Vector2{0.0f, 0.0f}, Vector2{3.3f, 7.1f}, Vector2{-12.5f, -2.25f}}) {
        Engine::RaycastHit hit;
        // The line is vertical, so the hit's y is the ground height at that x and z and can be
        // compared directly. It runs from 50 m above to 50 m below, well clear of a ridge 5 m
        // high.
        ASSERT_TRUE(physics.Linecast({p.x, 50.0f, p.y}, {p.x, -50.0f, p.y}, ~0u, hit));
        EXPECT_NEAR(hit.Point.y, terrain.GroundHeight({p.x, 0.0f, p.y}), 1e-3f);
    }
}

// Area of triangles (three points each) seen from above.
float AreaFromAbove(const std::vector<Vector3>& triangles) {
    float area = 0.0f;
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const Vector3 ab = triangles[k + 1] - triangles[k];
        const Vector3 ac = triangles[k + 2] - triangles[k];
        // Half the size of the cross product's vertical part. Taking the absolute value per
        // triangle keeps opposite windings from cancelling, so overlapping triangles count twice
        // and vertical ones add nothing.
        area += 0.5f * std::abs(ab.x * ac.z - ab.z * ac.x);
    }
    return area;
}

// A draped polygon covers exactly its own area (no piece lost, none twice),
// clipped to the field, and every point lies on the grid's triangles.
TEST(HeightfieldTest, ADrapedPolygonCoversItsAreaOnTheGroundAndStopsAtTheEdge) {
    const Heightfield field({20.0f, 20.0f}, 2.0f, 5, {Hill({1.0f, 1.0f}, 6.0f, 4.0f)});
    struct Case {
        const char* Name;
        std::vector<Vector2> Polygon;
        float Area;
    };
    // A regular octagon with corners 5 m from its centre has an area of 2 * sqrt(2) * 5 * 5, about
    // 70.7, which is the figure its case uses.
    std::vector<Vector2> octagon;
    for (int k = 0; k < 8; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / 8.0f;
        octagon.push_back(Vector2{0.3f, -0.7f} + Vector2{std::cos(angle), std::sin(angle)} * 5.0f);
    }
    // The field ends at x = 10, so the half-outside square keeps x from 8 to 10 and z from -1 to
    // 3, which is 8 square metres.
    const Case cases[] = {
        {"a square inside one cell", {{0.2f, 0.2f}, {1.8f, 0.2f}, {1.8f, 1.8f}, {0.2f, 1.8f}}, 1.6f * 1.6f},
        {"a skewed quad over many cells, clockwise",
         {{-7.1f, -3.3f}, {-2.0f, 6.4f}, {5.5f, 4.1f}, {3.9f, -6.2f}},
         0.0f},
        {"an octagon over the hill", octagon, 2.0f * std::sqrt(2.0f) * 25.0f},
        {"a square half beyond the edge",
         {{8.0f, -1.0f}, {12.0f, -1.0f}, {12.0f, 3.0f}, {8.0f, 3.0f}},
         2.0f * 4.0f},
        {"a square wholly beyond the edge",
         {{11.0f, 0.0f}, {13.0f, 0.0f}, {13.0f, 2.0f}, {11.0f, 2.0f}},
         0.0f},
    };
    for (const Case& c : cases) {
        float area = c.Area;
        // An area of 0 means "work it out" unless the name contains "beyond", where 0 is the true
        // answer. A new case that leaves its area at 0 therefore depends on its name.
        if (area == 0.0f && std::string(c.Name).find("beyond") == std::string::npos) {
            // Shoelace formula for the quad.
            for (std::size_t k = 0; k < c.Polygon.size(); ++k) {
                const Vector2& p = c.Polygon[k];
                const Vector2& q = c.Polygon[(k + 1) % c.Polygon.size()];
                area += 0.5f * (p.x * q.y - q.x * p.y);
            }
            // The sum is negative for one winding and positive for the other, so the sign is
            // dropped.
            area = std::abs(area);
        }
        std::vector<Vector3> triangles;
        field.Drape(c.Polygon, 0.05f, triangles);
        EXPECT_EQ(triangles.size() % 3, 0u) << c.Name;
        EXPECT_NEAR(AreaFromAbove(triangles), area, 1e-3f * std::max(1.0f, area)) << c.Name;
        for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
            // The third point comes first in the product, so the order (0,0,0), (1,0,0), (0,0,1)
            // gives +y; swapping the operands would reverse the check. Being strict, it also
            // refuses triangles without area.
            const Vector3 normal =
                glm::cross(triangles[k + 2] - triangles[k], triangles[k + 1] - triangles[k]);
            EXPECT_GT(normal.y, 0.0f) << c.Name << ": triangles face up, as the ground's do";
        }
        for (const Vector3& p : triangles) {
            EXPECT_NEAR(p.y, field.HeightAt(p.x, p.z) + 0.05f, 1e-4f) << c.Name;
            // Clipping has to hold for each point: the total area alone could hide one piece too
            // many outside and one too few inside.
            EXPECT_TRUE(field.Contains(p.x, p.z)) << c.Name;
        }
    }
}

// A worn path follows its line as a band of about its width: no cell-sized
// steps along a diagonal, and nothing of it floats or sinks on the hill.
TEST(TerrainTest, AWornPathIsASmoothBandAlongItsLineOnTheGround) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {60.0f, 60.0f}, {Hill({0.0f, 0.0f}, 12.0f, 3.0f)}, false, 2.0f);
    // Counted before the path is laid, so the later comparison shows that renderers were added.
    const std::size_t before = terrain.GroundRenderers().size();
    const float width = 3.0f;
    terrain.SetWornPaths({{Vector3{-20.0f, 0.0f, -17.0f}, Vector3{18.0f, 0.0f, 21.0f}}}, width);
    const Vector2 a{-20.0f, -17.0f};
    // Unit length matters, because the cross product with this vector below is read as a distance
    // in metres. The line runs at 45 degrees to the grid, where a band made of whole 2 m cells
    // would show the largest steps.
    const Vector2 along = glm::normalize(Vector2{38.0f, 38.0f});
    float area = 0.0f;
    std::size_t points = 0;
    for (std::size_t r = 0; r < terrain.GroundRenderers().size(); ++r) {
        const Engine::MeshRenderer* renderer = terrain.GroundRenderers()[r];
        std::vector<Vector3> triangles;
        for (const Engine::Mesh::Vertex& vertex : renderer->GetMesh()->Vertices()) {
            // Takes the vertices three at a time as triangles, without the index list. The area
            // sum below depends on this, and would be wrong for a mesh whose triangles share
            // vertices.
            triangles.push_back(vertex.Position);
        }
        // The path's own shades are the ones the ground did not have, and
        // the ones lying above it.
        bool above = false;
        for (const Vector3& p : triangles) {
            // One vertex more than a centimetre above the ground marks the whole mesh as part of
            // the path; the margin keeps rounding on the plain ground meshes from counting.
            above = above || p.y > terrain.Heights().HeightAt(p.x, p.z) + 0.01f;
        }
        if (!above) {
            continue;
        }
        for (const Vector3& p : triangles) {
            const Vector2 offset = Vector2{p.x, p.z} - a;
            const float aside = std::abs(offset.x * along.y - offset.y * along.x);
            // Half of 3 m plus a fifth is 1.8 m, the furthest a point may stray from the line.
            EXPECT_LT(aside, width * 0.5f * 1.2f + 1e-3f) << "a point of the path lies off its band";
            EXPECT_LE(p.y - terrain.Heights().HeightAt(p.x, p.z), Terrain::PathClearance + 1e-4f);
            ++points;
        }
        area += AreaFromAbove(triangles);
    }
    // Without this, a path that was not found at all would pass the checks inside the loop.
    EXPECT_GT(points, 0u);
    EXPECT_GT(terrain.GroundRenderers().size(), before) << "the path adds its own shades";
    // Edge and middle bands, each overlapping itself only at the round patches at its ends.
    const float length = glm::length(Vector2{38.0f, 38.0f});
    // Counts the edge band at full width and the middle band at 0.45 of it. With a length of about
    // 53.7 m the limits are roughly 187 and 312 square metres; the upper one also allows a width
    // at each end for the round patches.
    EXPECT_GT(area, length * width * 0.8f * (1.0f + 0.45f));
    EXPECT_LT(area, (length + 2.0f * width) * width * 1.2f * (1.0f + 0.45f));
}

TEST(TerrainTest, GroundColoursVaryAndWornPathsAddADirtShade) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {60.0f, 60.0f}, {Hill({0.0f, 0.0f}, 12.0f, 3.0f)}, true);
    // Gives one entry per enabled renderer and does not merge equal colours. It asks the terrain
    // anew at each call, so the second count sees what SetWornPaths changed.
    auto shades = [&] {
        std::vector<Engine::Color> colours;
        for (const Engine::MeshRenderer* renderer : terrain.GroundRenderers()) {
            // The qualified call picks Component's own Enabled, whatever MeshRenderer may declare
            // under that name.
            if (renderer->Component::Enabled()) {
                colours.push_back(renderer->SharedMaterial()->BaseColor());
            }
        }
        return colours;
    };
    const std::size_t before = shades().size();
    EXPECT_GE(before, 3u) << "the ground has too few tones to read as varied";
    terrain.SetWornPaths({{Vector3{-25.0f, 0.0f, -25.0f}, Vector3{25.0f, 0.0f, 25.0f}}}, 3.0f);
    EXPECT_GT(shades().size(), before) << "a path adds its own colour";
    EXPECT_FALSE(terrain.SceneryRenderers().empty()) << "scenery is built beyond the edge";
}

TEST(TerrainTest, GroundAndHillsCastNoShadowAndTreesAndRocksDo) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {60.0f, 60.0f}, {Hill({0.0f, 0.0f}, 12.0f, 3.0f)}, true);
    terrain.SetViewpoints({Vector3{0.0f, 30.0f, -60.0f}});
    ASSERT_FALSE(terrain.GroundRenderers().empty());
    for (const Engine::MeshRenderer* renderer : terrain.GroundRenderers()) {
        EXPECT_FALSE(renderer->CastsShadows()) << renderer->SharedMaterial()->Name();
    }
    int casting = 0;
    for (const Engine::MeshRenderer* renderer : terrain.SceneryRenderers()) {
        // The material's name is what tells the scenery's ground from its trees and rocks, so
        // renaming that material breaks this test and the one that measures the ground behind the
        // camera.
        const bool ground = renderer->SharedMaterial()->Name() == "Ground";
        EXPECT_EQ(renderer->CastsShadows(), !ground) << renderer->SharedMaterial()->Name();
        casting += renderer->CastsShadows() ? 1 : 0;
    }
    // Were the scenery all ground, the loop would pass without having looked at a single tree or
    // rock.
    EXPECT_GT(casting, 0) << "the scenery has trees or rocks";
}

// Flat grass, so every cell is a grass cell: a cell's shade and its
// neighbour's differ by at most a small step, so the field shades smoothly
// instead of showing every cell's edge as a patchwork.
TEST(TerrainTest, NeighbouringGrassCellsDifferByOneSmallStepAtMost) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {120.0f, 120.0f}, {}, false, 2.0f, 11);
    // Has to equal size over cell, 120 / 2; the 60 and the 2 in the index sums below come from the
    // same numbers, so change them together.
    const int cells = 60;
    // Brightness is never negative, so -1 marks a cell that no triangle has painted, and the
    // assertion further down finds it.
    std::vector<float> brightness(cells * cells, -1.0f);
    int shades = 0;
    for (const Engine::MeshRenderer* renderer : terrain.GroundRenderers()) {
        if (!renderer->Component::Enabled()) {
            continue;
        }
        ++shades;
        const Engine::Color c = renderer->SharedMaterial()->BaseColor();
        // The usual luma weights, which add up to 1, so the step limit at the end is a share of
        // full white.
        const float value = 0.299f * c.R + 0.587f * c.G + 0.114f * c.B;
        const auto& vertices = renderer->GetMesh()->Vertices();
        const auto& indices = renderer->GetMesh()->Indices();
        for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
            // The centre lies inside its cell, while the corners sit on borders shared with
            // neighbours. Corners at x = -60, -58 and -58 average to -58.67, which gives (60 -
            // 58.67) / 2 = 0.67 and so column 0.
            const Vector3 centre = (vertices[indices[k]].Position + vertices[indices[k + 1]].Position +
                                    vertices[indices[k + 2]].Position) /
                                   3.0f;
            // Clamping would otherwise put these triangles into the border cells and overwrite the
            // shade found there.
            if (centre.y < -0.5f) {
                continue;  // the skirt hanging from the edge
            }
            const int i = std::clamp(static_cast<int>((centre.x + 60.0f) / 2.0f), 0, cells - 1);
            const int j = std::clamp(static_cast<int>((centre.z + 60.0f) / 2.0f), 0, cells - 1);
            brightness[j * cells + i] = value;
        }
    }
    EXPECT_GE(shades, 4) << "the field has too few tones to read as varied";
    float widest = 0.0f;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const float here = brightness[j * cells + i];
            ASSERT_GE(here, 0.0f) << "cell " << i << ", " << j << " has no colour";
            // Looking just right and up compares each neighbouring pair once.
            if (i + 1 < cells) {
                widest = std::max(widest, std::abs(here - brightness[j * cells + i + 1]));
            }
            if (j + 1 < cells) {
                widest = std::max(widest, std::abs(here - brightness[(j + 1) * cells + i]));
            }
        }
    }
    // About 1.5% of the grass's brightness; the old patchwork stepped 5% and more.
    EXPECT_LT(widest, 0.012f);
}

// River Crossing's river and bridge: the only way over the water is the deck.
TEST(TerrainTest, ARiverIsCrossedOnlyOverABridgeDeck) {
    Engine::Scene scene;
    // The river's line runs to x = -60 and x = 60 while the field ends at 55 on either side, so no
    // dry strip is left at the ends to walk round.
    AddTerrain(scene, {110.0f, 110.0f},
               {Valley({{-60.0f, 2.0f}, {-25.0f, -1.0f}, {0.0f, 0.0f}, {25.0f, 2.0f}, {60.0f, -1.0f}}, 14.0f,
                       3.0f, true)},
               false, 2.0f, 11);
    auto& deck = scene.CreateGameObject("Bridge");
    deck.GetTransform().SetPosition({0.0f, 0.2f, 0.0f});
    // Scales the 1 by 1 surface to 8 m by 18 m. Along z the deck reaches 9 m each way and the
    // river 7 m, so about 2 m rest on either bank for the nav mesh to join.
    deck.GetTransform().SetLocalScale({8.0f, 0.3f, 18.0f});
    deck.AddComponent<Engine::NavMeshSurface>().SetSize({1.0f, 1.0f});

    NavTest::World world(Engine::NavMeshBuildInput::FromScene(scene));
    // Start and goal share x = -20, so the straight way leads through the water and the bridge
    // needs a detour.
    auto& agent = world.AddAgent({-20.0f, 0.0f, -22.0f});
    world.Step();
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({-20.0f, 0.0f, 22.0f}));
    // The path's status and corners are read after another step, not straight after the request.
    world.Step();
    EXPECT_EQ(agent.PathStatus(), Engine::NavMeshPathStatus::Complete);
    // The way over leads across the deck, 20 m aside.
    bool overTheDeck = false;
    std::vector<Vector3> corners;
    agent.PathCorners(corners);
    for (const Vector3& corner : corners) {
        // The deck's own footprint, half of 8 m and half of 18 m, so it has to follow any change
        // of the scale above. A path that bends to reach the bridge has corners there.
        overTheDeck = overTheDeck || (std::abs(corner.x) < 4.0f && std::abs(corner.z) < 9.0f);
    }
    EXPECT_TRUE(overTheDeck);
    // A complete path is not yet a crossing, so the agent also has to arrive on the far bank
    // within the time limit.
    EXPECT_TRUE(world.RunUntil([&] { return agent.GetTransform().Position().z > 20.0f; }, 40.0f))
        << "the agent never got over the river";
}

// A camera far behind the field still sees ground all round, and no hillside
// rises in front of it.
TEST(TerrainTest, SceneryReachesPastACameraFarBehindTheFieldAndStaysBelowIt) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {60.0f, 60.0f}, {}, true);
    // The field ends at z = -30, so the camera stands 170 m behind it, above scenery and not above
    // the terrain proper.
    const Vector3 camera{0.0f, 30.0f, -200.0f};
    terrain.SetViewpoints({camera});
    float farthestBehind = 0.0f;
    float highestNear = -INFINITY;
    for (const Engine::MeshRenderer* renderer : terrain.SceneryRenderers()) {
        if (!renderer->Component::Enabled() || renderer->SharedMaterial()->Name() != "Ground") {
            continue;
        }
        farthestBehind = std::min(farthestBehind, renderer->GetMesh()->BoundsMin().z);
        for (const Engine::Mesh::Vertex& vertex : renderer->GetMesh()->Vertices()) {
            // The distance is taken on the map alone, so height plays no part in which vertices
            // count as near the camera.
            if (std::hypot(vertex.Position.x - camera.x, vertex.Position.z - camera.z) < 40.0f) {
                highestNear = std::max(highestNear, vertex.Position.y);
            }
        }
    }
    // The ground has to reach z = -450 or beyond, 250 m behind the camera.
    EXPECT_LT(farthestBehind, camera.z - 250.0f) << "the ground ends within the cameras' sight";
    // Checked first because the untouched start value of -INFINITY would satisfy the height limit
    // below.
    ASSERT_GT(highestNear, -INFINITY) << "no scenery under the camera";
    // Puts the limit at 15 m, half the camera's height.
    EXPECT_LT(highestNear, camera.y - 15.0f);
}

// The scenery rings the whole field, so in one mesh a tone it would always be
// in view; cut into tiles, a camera behind the field looking across it is
// handed only the tiles ahead of it.
TEST(TerrainTest, ACameraBehindTheFieldIsHandedOnlyTheSceneryAheadOfIt) {
    Engine::Scene scene;
    Terrain& terrain = AddTerrain(scene, {100.0f, 100.0f}, {}, true, 2.0f);
    const Vector3 eye{0.0f, 22.0f, -70.0f};
    terrain.SetViewpoints({eye});
    // Leaves the scenery as the terrain's share of the frame, so that the renderer's triangle
    // count can be set against the scenery's own total.
    for (Engine::MeshRenderer* renderer : terrain.GroundRenderers()) {
        renderer->SetEnabled(false);
    }
    std::size_t scenery = 0;
    for (const Engine::MeshRenderer* renderer : terrain.SceneryRenderers()) {
        // Disabled renderers count as nothing, since including them would raise the total and make
        // the limit below easier to meet.
        scenery += renderer->Component::Enabled() ? renderer->GetMesh()->Indices().size() / 3 : 0;
    }
    auto& camera = scene.CreateGameObject("Camera");
    camera.GetTransform().SetPosition(eye);
    // Turned down by 25 degrees and not sideways, so it looks along +z across the field from 20 m
    // behind the edge.
    camera.GetTransform().SetEulerAngles({25.0f, 0.0f, 0.0f});
    camera.AddComponent<Engine::Camera>().SetFarClip(250.0f);
    Engine::NullRenderBackend backend;
    Engine::Renderer renderer(backend);
    // The null backend stands in for a graphics device; what matters here is the frame's triangle
    // count.
    renderer.Render(scene);

    // Guards the upper limit, which a frame with nothing in it would also meet.
    EXPECT_GT(renderer.LastFrame().Triangles, 0u) << "the hills and trees ahead are drawn";
    EXPECT_LT(renderer.LastFrame().Triangles, scenery / 2)
        << "what lies behind and beside the camera is handed over too";
}
