#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "engine/nav/NavTestWorld.h"

namespace {

using Engine::NavMesh;
using Engine::NavMeshHit;
using Engine::Vector3;

// Recast works on a 0.25 m voxel grid: edges come out within about a cell.
constexpr float EdgeTolerance = 0.3f;

// The field with a hollow 6 × 4 × 6 building centred at (-10, 2, -10).
Engine::NavMeshBuildInput FieldWithBuilding() {
    auto input = NavTest::Field();
    input.AddBox({-10.0f, 2.0f, -10.0f}, {6.0f, 4.0f, 6.0f});
    return input;
}

struct SampleCase {
    const char* Name;
    Vector3 Point;
    float MaxDistance;
    std::optional<Vector3> Expected;  // none: no hit
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.Name;
}

class NavMeshSampleTest : public testing::TestWithParam<SampleCase> {};

TEST_P(NavMeshSampleTest, FindsTheNearestMeshPointWithinTheDistance) {
    const SampleCase& c = GetParam();
    NavMesh mesh(FieldWithBuilding());
    const Vector3 untouched{-1.0f, -2.0f, -3.0f};
    NavMeshHit hit;
    hit.Position = untouched;
    bool found = mesh.SamplePosition(c.Point, c.MaxDistance, NavMesh::AllAreas, hit);
    ASSERT_EQ(found, c.Expected.has_value());
    if (!found) {
        EXPECT_EQ(hit.Position, untouched);
        return;
    }
    EXPECT_NEAR(hit.Position.x, c.Expected->x, EdgeTolerance);
    EXPECT_NEAR(hit.Position.y, c.Expected->y, 0.01f);
    EXPECT_NEAR(hit.Position.z, c.Expected->z, EdgeTolerance);
    EXPECT_NEAR(hit.Distance, Engine::Math::Distance(c.Point, hit.Position), 1e-4f);
    EXPECT_LE(hit.Distance, c.MaxDistance);
    EXPECT_EQ(hit.Area, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshSampleTest,
    testing::Values(SampleCase{"OneAbove", {3.0f, 1.0f, 2.0f}, 10.0f, Vector3{3.0f, 0.0f, 2.0f}},
                    SampleCase{"OnTheSurface", {3.0f, 0.0f, 2.0f}, 0.1f, Vector3{3.0f, 0.0f, 2.0f}},
                    SampleCase{"FifteenAbove", {3.0f, 15.0f, 2.0f}, 10.0f, std::nullopt},
                    SampleCase{"FifteenBesideTheField", {34.5f, 0.0f, 0.0f}, 10.0f, std::nullopt},
                    // The box reaches 10 m along both axes, but the corner is 14 m away.
                    SampleCase{"BeyondTheCornerOnTheDiagonal", {29.5f, 0.0f, 29.5f}, 10.0f, std::nullopt},
                    // The field's edge lies an agent radius inside the ground.
                    SampleCase{"BesideTheField", {25.0f, 0.0f, 3.0f}, 10.0f, Vector3{19.5f, 0.0f, 3.0f}},
                    // The building's footprint and a radius around it are cut out:
                    // nothing inside, nothing on the roof.
                    SampleCase{"InsideTheBuilding", {-10.0f, 0.0f, -10.0f}, 2.0f, std::nullopt},
                    SampleCase{"OnTheRoof", {-10.0f, 4.1f, -10.0f}, 3.0f, std::nullopt},
                    SampleCase{"InsideNearAWall", {-8.0f, 0.0f, -10.0f}, 5.0f, Vector3{-6.5f, 0.0f, -10.0f}}),
    [](const testing::TestParamInfo<SampleCase>& info) { return info.param.Name; });

TEST(NavMeshTest, AreaMaskSelectsWhichPolygonsASampleMayLandOn) {
    NavMesh mesh(NavTest::StripedField());
    constexpr int Strip = NavTest::StripArea;

    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({0.5f, 0.0f, 5.0f}, 5.0f, NavMesh::AllAreas, hit));
    EXPECT_EQ(hit.Area, Strip);
    EXPECT_NEAR(hit.Position.x, 0.5f, 1e-3f);

    ASSERT_TRUE(mesh.SamplePosition({0.5f, 0.0f, 5.0f}, 5.0f, ~(1 << Strip), hit));
    EXPECT_EQ(hit.Area, 0);
    EXPECT_NEAR(hit.Position.x, 2.0f, EdgeTolerance);

    ASSERT_TRUE(mesh.SamplePosition({8.0f, 0.0f, 5.0f}, 10.0f, 1 << Strip, hit));
    EXPECT_EQ(hit.Area, Strip);
    EXPECT_NEAR(hit.Position.x, 2.0f, EdgeTolerance);

    EXPECT_FALSE(mesh.SamplePosition({8.0f, 0.0f, 5.0f}, 10.0f, 0, hit));
}

TEST(NavMeshTest, InputWithoutGroundGivesAnEmptyMesh) {
    Engine::NavMeshBuildInput input;
    input.AddBox({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    NavMesh mesh(input);
    EXPECT_TRUE(mesh.IsEmpty());
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 100.0f, NavMesh::AllAreas, hit));
    mesh.Update(NavTest::Frame);
}

TEST(NavMeshTest, SteepGroundIsNotWalkable) {
    // A 60 degree ramp beside a flat field.
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
    float rise = 10.0f * std::tan(60.0f * Engine::Math::Deg2Rad);
    input.AddQuad({20.0f, 0.0f, -5.0f}, {30.0f, rise, -5.0f}, {30.0f, rise, 5.0f}, {20.0f, 0.0f, 5.0f});
    NavMesh mesh(input);
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(mesh.SamplePosition({25.0f, rise * 0.5f, 0.0f}, 3.0f, NavMesh::AllAreas, hit));
}

}  // namespace
