/*
 * Checks how ground and obstacles become the triangles and footprints a navigation mesh is carved
 * from. Shapes enter by hand through the Add calls or out of a scene through FromScene, and the
 * stored results are compared with hand-worked numbers. Ground ends up as upward-facing triangles
 * with an area each, whereas a box becomes a convex outline with a height range and adds no
 * triangles.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::NavMeshBuildInput;
using Engine::Vector3;

// y of the normal of triangle t, as the voxeliser computes it.
float NormalY(const NavMeshBuildInput& input, std::size_t t) {
    // The sign depends on the order of the three indices: swapping two corners flips it, and above
    // zero means facing up.
    const Vector3& a = input.Vertices[input.Indices[3 * t]];
    const Vector3& b = input.Vertices[input.Indices[3 * t + 1]];
    const Vector3& c = input.Vertices[input.Indices[3 * t + 2]];
    return glm::cross(b - a, c - a).y;
}

bool ContainsOnGround(const std::vector<Vector3>& points, const Vector3& p) {
    return std::any_of(points.begin(), points.end(), [&p](const Vector3& q) {
        return std::abs(q.x - p.x) < 1e-4f && std::abs(q.z - p.z) < 1e-4f;
    });
}

TEST(NavMeshBuildInputTest, QuadsFaceUpWhicheverWayTheyAreWound) {
    NavMeshBuildInput input;
    // Wound a, b, c, the first triangle has a normal y of 0 * 4 - 4 * 4 = -16 and faces down; d,
    // c, b gives +16. So one of the two quads has to be rewound on the way in.
    Vector3 a{0.0f, 0.0f, 0.0f}, b{4.0f, 0.0f, 0.0f}, c{4.0f, 1.0f, 4.0f}, d{0.0f, 1.0f, 4.0f};
    input.AddQuad(a, b, c, d, 2);
    input.AddQuad(d, c, b, a, 5);
    input.AddGroundPlane({10.0f, 0.0f, 0.0f}, 2.0f, 3.0f);
    ASSERT_EQ(input.Indices.size(), 18u);
    for (std::size_t t = 0; t < 6; ++t) {
        EXPECT_GT(NormalY(input, t), 0.0f) << "triangle " << t;
    }
    EXPECT_EQ(input.TriangleAreas, (std::vector<int>{2, 2, 5, 5, 0, 0}));
}

TEST(NavMeshBuildInputTest, TurnedBoxCastsItsOutlineSeenFromAbove) {
    NavMeshBuildInput input;
    // Turned 45 degrees about y: a diamond with corners sqrt(2) from the centre.
    input.AddBox({5.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 2.0f}, Engine::Math::Euler(0.0f, 45.0f, 0.0f));
    ASSERT_EQ(input.Obstacles.size(), 1u);
    const auto& diamond = input.Obstacles[0];
    EXPECT_NEAR(diamond.MinY, 0.0f, 1e-5f);
    EXPECT_NEAR(diamond.MaxY, 2.0f, 1e-5f);
    // Upper and lower corners fall on the same four ground points, which must be merged.
    ASSERT_EQ(diamond.Footprint.size(), 4u);
    for (Vector3 corner :
         {Vector3{5.0f + std::sqrt(2.0f), 0, 5.0f}, Vector3{5.0f - std::sqrt(2.0f), 0, 5.0f},
          Vector3{5.0f, 0, 5.0f + std::sqrt(2.0f)}, Vector3{5.0f, 0, 5.0f - std::sqrt(2.0f)}}) {
        EXPECT_TRUE(ContainsOnGround(diamond.Footprint, corner)) << corner.x << ", " << corner.z;
    }

    // Tipped about x as well: the outline is the hull of all eight corners.
    Engine::Quaternion tipped = Engine::Math::Euler(30.0f, 20.0f, 0.0f);
    input.AddBox({0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 3.0f}, tipped);
    const auto& hull = input.Obstacles[1].Footprint;
    ASSERT_GE(hull.size(), 4u);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives (1, -0.5, 1.5).
        Vector3 local{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 1.5f : -1.5f};
        Vector3 corner = tipped * local;
        // Inside or on every edge of the convex outline.
        for (std::size_t e = 0; e < hull.size(); ++e) {
            const Vector3& p = hull[e];
            const Vector3& q = hull[(e + 1) % hull.size()];
            // Positive on the inner side only if the outline runs from x towards z: for the edge
            // (0, 0) to (1, 0), a corner at (0, 1) gives +1. An outline listed the other way round
            // would fail.
            float side = (q.x - p.x) * (corner.z - p.z) - (q.z - p.z) * (corner.x - p.x);
            EXPECT_GE(side, -1e-4f) << "corner " << i << " outside edge " << e;
        }
    }
}

TEST(NavMeshBuildInputTest, CollectsActiveSurfacesAndObstaclesInWorldSpace) {
    Engine::Scene scene;
    auto& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetPosition({100.0f, 2.0f, 0.0f});
    ground.GetTransform().SetLocalScale({2.0f, 1.0f, 2.0f});
    auto& surface = ground.AddComponent<Engine::NavMeshSurface>();
    surface.SetSize({10.0f, 20.0f});
    surface.SetArea(4);

    // As a child it inherits the ground's scale and position: local x = 1 lands at 100 + 1 * 2 =
    // 102.
    auto& building = scene.CreateGameObject("Building", &ground.GetTransform());
    building.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& obstacle = building.AddComponent<Engine::NavMeshObstacle>();
    obstacle.SetCenter({0.0f, 1.5f, 0.0f});
    obstacle.SetSize({2.0f, 3.0f, 1.0f});

    // Two ways of being off: an inactive object and a disabled component. Collecting either would
    // break the vertex or obstacle count below.
    scene.CreateGameObject("Hidden").AddComponent<Engine::NavMeshSurface>().GetGameObject().SetActive(false);
    scene.CreateGameObject("Switched off").AddComponent<Engine::NavMeshObstacle>().SetEnabled(false);

    NavMeshBuildInput input = NavMeshBuildInput::FromScene(scene);
    ASSERT_EQ(input.Vertices.size(), 4u);
    EXPECT_EQ(input.TriangleAreas, (std::vector<int>{4, 4}));
    // Half of 10 × 20, doubled by the scale, reaches 10 and 20 from (100, 2, 0).
    for (Vector3 corner : {Vector3{90.0f, 2.0f, -20.0f}, Vector3{110.0f, 2.0f, -20.0f},
                           Vector3{110.0f, 2.0f, 20.0f}, Vector3{90.0f, 2.0f, 20.0f}}) {
        EXPECT_TRUE(ContainsOnGround(input.Vertices, corner)) << corner.x << ", " << corner.z;
    }
    ASSERT_EQ(input.Obstacles.size(), 1u);
    // Local (1, 1.5, 0) ± (1, 1.5, 0.5), scaled by (2, 1, 2) and moved by (100, 2, 0).
    EXPECT_NEAR(input.Obstacles[0].MinY, 2.0f, 1e-4f);
    EXPECT_NEAR(input.Obstacles[0].MaxY, 5.0f, 1e-4f);
    for (Vector3 corner : {Vector3{100.0f, 0, -1.0f}, Vector3{104.0f, 0, -1.0f}, Vector3{104.0f, 0, 1.0f},
                           Vector3{100.0f, 0, 1.0f}}) {
        EXPECT_TRUE(ContainsOnGround(input.Obstacles[0].Footprint, corner)) << corner.x << ", " << corner.z;
    }
}

TEST(NavMeshBuildInputTest, GroundBoundsHoldEveryWalkableTriangleButNoObstacle) {
    NavMeshBuildInput input;
    EXPECT_FALSE(input.GroundBounds().has_value());
    input.AddBox({0.0f, 10.0f, 0.0f}, {100.0f, 20.0f, 100.0f});  // obstacles are not ground
    EXPECT_FALSE(input.GroundBounds().has_value());
    input.AddGroundPlane({10.0f, 1.0f, -5.0f}, 20.0f, 10.0f);
    input.AddQuad({-3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {-1.0f, 4.0f, 6.0f}, {-3.0f, 4.0f, 6.0f});
    ASSERT_TRUE(input.GroundBounds().has_value());
    // The plane spans x 0 to 20 and z -10 to 0 at y = 1, the quad x -3 to -1, y 0 to 4 and z 0 to
    // 6. Counting the box would push x out to ±50.
    EXPECT_EQ(*input.GroundBounds(), (Engine::Bounds{{-3.0f, 0.0f, -10.0f}, {20.0f, 4.0f, 6.0f}}));
}

}  // namespace
