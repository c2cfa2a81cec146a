#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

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

namespace {

// A mesh carved in the background is the mesh carved at once. Until
// FinishBuild nothing uses it: no samples, no steps; an agent on it stands
// with its path pending and follows it once the mesh is there.
TEST(NavMeshBackgroundTest, IsUnusableUntilFinishedThenMatchesTheMeshBuiltAtOnce) {
    NavTest::World world(NavTest::Field());
    // The scene's mesh now: the agent below joins it.
    auto mesh = NavMesh::BuildInBackground(NavTest::Field());
    world.Scene.Context().Set(mesh.get());
    EXPECT_TRUE(mesh->IsBuilding());
    EXPECT_TRUE(mesh->IsEmpty());
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({1.0f, 0.0f, 1.0f}, 1.0f, NavMesh::AllAreas, hit));

    auto& object = world.Scene.CreateGameObject("Agent");
    object.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& agent = object.AddComponent<Engine::NavMeshAgent>();
    const Vector3 target{5.0f, 0.0f, 5.0f};
    EXPECT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
    std::vector<Vector3> corners{Vector3(1.0f)};
    agent.PathCorners(corners);
    EXPECT_TRUE(corners.empty());
    mesh->Update(NavTest::Frame);
    EXPECT_EQ(mesh->AgentCount(), 0);
    EXPECT_EQ(object.GetTransform().Position(), Vector3(0.0f));

    mesh->FinishBuild();
    EXPECT_FALSE(mesh->IsBuilding());
    EXPECT_TRUE(mesh->BuildFinished());
    EXPECT_EQ(mesh->PolygonCount(), world.Mesh->PolygonCount());
    EXPECT_EQ(mesh->AgentCount(), 1);
    EXPECT_TRUE(agent.PathPending());
    for (int i = 0; i < 300 && Engine::Math::Distance(object.GetTransform().Position(), target) > 0.05f;
         ++i) {
        mesh->Update(NavTest::Frame);
    }
    EXPECT_NEAR(Engine::Math::Distance(object.GetTransform().Position(), target), 0.0f, 0.05f);
    world.Scene.Context().Forget(*mesh);
}

// An agent sent off and then stopped while the mesh is carved stays put.
TEST(NavMeshBackgroundTest, APathResetWhileCarvingIsNotFollowed) {
    NavTest::World world(NavTest::Field());
    auto mesh = NavMesh::BuildInBackground(NavTest::Field());
    world.Scene.Context().Set(mesh.get());
    auto& object = world.Scene.CreateGameObject("Agent");
    auto& agent = object.AddComponent<Engine::NavMeshAgent>();
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 5.0f}));
    agent.ResetPath();
    mesh->FinishBuild();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    world.Scene.Context().Forget(*mesh);
}

TEST(NavMeshBackgroundTest, CallbacksRunOnceInOrderWhenTheBuildFinishes) {
    auto mesh = NavMesh::BuildInBackground(NavTest::Field());
    std::vector<int> calls;
    mesh->WhenBuilt([&] { calls.push_back(1); });
    mesh->WhenBuilt([&] {
        calls.push_back(2);
        // Built now: a callback given from inside runs at once.
        mesh->WhenBuilt([&] { calls.push_back(3); });
    });
    EXPECT_TRUE(calls.empty());
    mesh->FinishBuild();
    mesh->FinishBuild();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    mesh->WhenBuilt([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
}

// A callback may replace the mesh that called it (a level rebuilt at once).
TEST(NavMeshBackgroundTest, ACallbackMayDestroyItsMesh) {
    auto mesh = NavMesh::BuildInBackground(NavTest::Field());
    bool second = false;
    mesh->WhenBuilt([&] { mesh.reset(); });
    mesh->WhenBuilt([&] { second = true; });
    mesh->FinishBuild();
    EXPECT_EQ(mesh, nullptr);
    EXPECT_TRUE(second);
}

TEST(NavMeshBackgroundTest, GroundItWouldRefuseThrowsAtOnceAndAMeshDroppedWhileCarvingIsSafe) {
    EXPECT_THROW(NavMesh::BuildInBackground(NavTest::Field(5000.0f)), std::length_error);
    bool called = false;
    {
        auto mesh = NavMesh::BuildInBackground(NavTest::Field());
        mesh->WhenBuilt([&] { called = true; });
    }
    EXPECT_FALSE(called);
    // No ground: nothing to carve, built when finished.
    Engine::NavMeshBuildInput empty;
    auto mesh = NavMesh::BuildInBackground(empty);
    mesh->FinishBuild();
    EXPECT_TRUE(mesh->IsEmpty());
}

}  // namespace
