/*
 * Drives NavMeshAgent components through simulated frames on small flat worlds and checks paths,
 * motion, turning, joining and leaving the mesh, and behaviour in a crowd. A test typically builds
 * a World from its geometry, adds agents, gives orders with SetDestination and then steps time
 * with Step, Run or RunUntil. An order is accepted before its path is there, so tests that read
 * corners or status first wait for HasPath. HasArrived is the shared test for the end of a walk,
 * and it relies on agents keeping their path after they stop.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/nav/NavTestWorld.h"

namespace {

using Engine::NavMesh;
using Engine::NavMeshAgent;
using Engine::NavMeshPathStatus;
using Engine::Vector3;
using NavTest::GroundDistance;
using NavTest::World;

// Slack in metres, applied to x and z separately, for points expected on the border of the
// walkable area.
constexpr float EdgeTolerance = 0.35f;

// Ground speed: the vertical part of the velocity is left out.
float Speed(const Vector3& v) {
    return std::hypot(v.x, v.z);
}

// Heading in degrees from -180 to 180, with 0 facing +z and 90 facing +x, because x is passed to
// atan2 first. A forward of (1, 0, 0) gives 90.
float Yaw(const NavMeshAgent& agent) {
    Vector3 forward = agent.GetTransform().Forward();
    return std::atan2(forward.x, forward.z) * Engine::Math::Rad2Deg;
}

// HasPath has to be asked as well, since an agent without a path also reports zero velocity and
// zero remaining distance. The pending check keeps a fresh order from counting as done while its
// path is still being worked out.
bool HasArrived(const NavMeshAgent& agent) {
    return agent.HasPath() && !agent.PathPending() && agent.Velocity() == Vector3{0.0f} &&
           agent.RemainingDistance() <= agent.StoppingDistance() + 1e-3f;
}

// A rectangle on the ground plane.
struct Footprint {
    float MinX, MaxX, MinZ, MaxZ;
    // The comparisons are strict, so a point exactly on a wall face counts as outside and a path
    // may touch it. Height is ignored.
    bool Contains(const Vector3& p) const { return p.x > MinX && p.x < MaxX && p.z > MinZ && p.z < MaxZ; }
};

// Walls as boxes 3 m high standing on the ground.
void AddWall(Engine::NavMeshBuildInput& input, const Footprint& wall) {
    // AddBox takes centre and size, so a centre height of 1.5 puts the bottom at 0. The wall {-1,
    // 1, -8, 8} becomes a box at (0, 1.5, 0) measuring 2 by 3 by 16.
    input.AddBox({(wall.MinX + wall.MaxX) * 0.5f, 1.5f, (wall.MinZ + wall.MaxZ) * 0.5f},
                 {wall.MaxX - wall.MinX, 3.0f, wall.MaxZ - wall.MinZ});
}

bool SegmentCrosses(const Vector3& a, const Vector3& b, const Footprint& wall) {
    // Tests 401 evenly spaced points, both ends included. On a 24 m segment they lie 6 cm apart,
    // so a shorter clip of a wall's corner can go unnoticed.
    for (int i = 0; i <= 400; ++i) {
        if (wall.Contains(a + (b - a) * (static_cast<float>(i) / 400.0f))) {
            return true;
        }
    }
    return false;
}

// --- Arriving ---------------------------------------------------------------

struct ArrivalCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold just
    // letters, digits or underscores.
    const char* Name;
    Vector3 Start;
    Vector3 Destination;
    // Zero asks the agent to stop on the destination itself.
    float StoppingDistance;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.Name;
}

class NavMeshAgentArrivalTest : public testing::TestWithParam<ArrivalCase> {};

TEST_P(NavMeshAgentArrivalTest, ReachesTheDestinationAndStopsWithinTheStoppingDistance) {
    const ArrivalCase& c = GetParam();
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent(c.Start);
    agent.SetStoppingDistance(c.StoppingDistance);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(c.Destination));

    // The longest walk here is about 32.6 m, so 20 seconds need an average of a little over 1.6
    // m/s.
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 20.0f));
    Vector3 stop = agent.GetTransform().Position();
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_LE(GroundDistance(stop, c.Destination), c.StoppingDistance + 1e-3f);
    // With a distance of 0.5 the agent has to rest between 0.25 and 0.501 m from the destination.
    // At zero there is no lower bound to check.
    if (c.StoppingDistance > 0.0f) {
        // Stopped on reaching the distance, not crept on to the destination.
        EXPECT_GT(GroundDistance(stop, c.Destination), c.StoppingDistance * 0.5f);
    }

    // Another second of frames must leave the position exactly equal, so that slow creeping or
    // jitter after arrival shows up.
    world.Run(1.0f);
    EXPECT_EQ(agent.GetTransform().Position(), stop);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
}

// The last case starts on its own destination and must still get a complete path and count as
// arrived, without any walking.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshAgentArrivalTest,
    testing::Values(
        ArrivalCase{"ExactlyOnTheDestination", {-12.0f, 0.0f, -12.0f}, {12.0f, 0.0f, 10.0f}, 0.0f},
        ArrivalCase{"HalfAMetreShort", {-12.0f, 0.0f, -12.0f}, {12.0f, 0.0f, 10.0f}, 0.5f},
        ArrivalCase{"TwoMetresShort", {10.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 3.0f}, 2.0f},
        ArrivalCase{"AlreadyThere", {4.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}, 0.0f}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.Name; });

struct MotionCase {
    float Speed;
    float Acceleration;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << "speed " << c.Speed << ", acceleration " << c.Acceleration;
}

class NavMeshAgentMotionTest : public testing::TestWithParam<MotionCase> {};

// Watches the speed frame by frame while the agent gets going, then measures the distance it
// covers in one second of steady walking.
TEST_P(NavMeshAgentMotionTest, SpeedAndAccelerationBoundTheWalk) {
    const MotionCase& c = GetParam();
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-18.0f, 0.0f, 0.0f});
    agent.SetSpeed(c.Speed);
    agent.SetAcceleration(c.Acceleration);
    ASSERT_TRUE(agent.SetDestination({18.0f, 0.0f, 0.0f}));

    float previousSpeed = 0.0f;
    float topSpeed = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step();
        float speed = Speed(agent.Velocity());
        EXPECT_LE(speed, c.Speed + 1e-3f) << "frame " << frame;
        // The difference is signed, so it limits speeding up and leaves braking unchecked.
        EXPECT_LE(speed - previousSpeed, c.Acceleration * NavTest::Frame + 1e-3f) << "frame " << frame;
        previousSpeed = speed;
        topSpeed = std::max(topSpeed, speed);
    }
    // The upper bounds alone would also pass for an agent that hardly moves. At speed 3.5 it must
    // have reached more than 3.325.
    EXPECT_GT(topSpeed, c.Speed * 0.95f);
    float before = agent.GetTransform().Position().x;
    // Compares real displacement with the set speed, not just the reported velocity: at 3.5 m/s
    // the agent must gain 3.325 to 3.675 m along x. Start and goal are 36 m apart to leave room
    // for this before it has to brake.
    world.Run(1.0f);
    EXPECT_NEAR(agent.GetTransform().Position().x - before, c.Speed, c.Speed * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentMotionTest,
                         testing::Values(MotionCase{3.5f, 8.0f}, MotionCase{1.0f, 2.0f},
                                         MotionCase{6.0f, 50.0f}));

// --- Unreachable destinations -------------------------------------------------

struct PartialCase {
    const char* Name;
    Engine::NavMeshBuildInput Input;
    Vector3 Destination;
    // Where the path should end instead; its height is not compared.
    Vector3 NearestReachable;
};

Engine::NavMeshBuildInput FieldWithBlock() {
    auto input = NavTest::Field();
    AddWall(input, {-4.0f, 4.0f, -4.0f, 4.0f});
    return input;
}

// The first plane spans x from -20 to 0 and the second from 4 to 12. The 4 m between them have no
// ground, so no path joins the two.
Engine::NavMeshBuildInput GroundWithIsland() {
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({-10.0f, 0.0f, 0.0f}, 20.0f, 20.0f);
    input.AddGroundPlane({8.0f, 0.0f, 0.0f}, 8.0f, 8.0f);
    return input;
}

void PrintTo(const PartialCase& c, std::ostream* os) {
    *os << c.Name;
}

class NavMeshAgentPartialTest : public testing::TestWithParam<PartialCase> {};

// Follows a partial path from the order to the stop, then orders the agent to the very point it
// stopped at.
TEST_P(NavMeshAgentPartialTest, PathEndsAtTheNearestReachablePoint) {
    const PartialCase& c = GetParam();
    World world(c.Input);
    NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination(c.Destination));
    // The corners can be read once the path is there, which takes some updates after the order.
    ASSERT_TRUE(world.RunUntil([&] { return agent.HasPath(); }, 1.0f));

    std::vector<Vector3> corners;
    agent.PathCorners(corners);
    // The list holds at least the agent's own position and the end of the path.
    ASSERT_GE(corners.size(), 2u);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
    EXPECT_NEAR(corners.back().x, c.NearestReachable.x, EdgeTolerance);
    EXPECT_NEAR(corners.back().z, c.NearestReachable.z, EdgeTolerance);

    // It walks there, stops, and still reports the partial path: a unit that
    // stands still on it takes the last corner as its new point.
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 20.0f));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
    // Read again after arrival: the path must still have two corners and the same end within a
    // millimetre, even though the agent now stands on it.
    std::vector<Vector3> last;
    agent.PathCorners(last);
    ASSERT_GE(last.size(), 2u);
    EXPECT_LT(Engine::Math::Distance(last.back(), corners.back()), 1e-3f);
    EXPECT_LT(GroundDistance(agent.GetTransform().Position(), corners.back()), 1e-3f);

    // Sent to that corner, it is where it should be.
    ASSERT_TRUE(agent.SetDestination(last.back()));
    // One second is enough, as there is nothing left to walk. The same spot now gives a complete
    // path, because the status compares the path's end with what was asked for.
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 1.0f));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
}

// From (1, 0.5) the +x face is 3 m away, the +z face 3.5 m, and the other two 4.5 m and 5 m. The
// agent starts at x -15, so it has to walk round the block to the far side.
PartialCase InsideTheBlock() {
    // Nearest wall face +x at 4, plus the agent radius.
    return {"InsideAnObstacle", FieldWithBlock(), {1.0f, 0.0f, 0.5f}, {4.5f, 0.0f, 0.5f}};
}

// Here the destination is itself on walkable ground, just not connected to the agent's. That
// ground ends at x 0, and keeping the 0.5 m radius from its edge gives -0.5, with z unchanged.
PartialCase OnTheIsland() {
    return {"OnAnIsland", GroundWithIsland(), {8.0f, 0.0f, 1.0f}, {-0.5f, 0.0f, 1.0f}};
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentPartialTest, testing::Values(InsideTheBlock(), OnTheIsland()),
                         [](const testing::TestParamInfo<PartialCase>& info) { return info.param.Name; });

TEST(NavMeshAgentTest, InsideAnObstacleThePathEndsWhereSamplingPutsTheDestination) {
    World world(FieldWithBlock());
    NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, 0.0f});
    Vector3 destination{1.0f, 0.0f, 0.5f};
    ASSERT_TRUE(agent.SetDestination(destination));
    ASSERT_TRUE(world.RunUntil([&] { return agent.HasPath(); }, 1.0f));
    Engine::NavMeshHit hit;
    // Uses the same 10 m search range that SetDestination has, so both look for the nearest mesh
    // point over the same distance.
    ASSERT_TRUE(world.Mesh->SamplePosition(destination, 10.0f, NavMesh::AllAreas, hit));
    std::vector<Vector3> corners;
    agent.PathCorners(corners);
    EXPECT_LT(Engine::Math::Distance(corners.back(), hit.Position), 1e-3f);
    // Destination() gives back the point moved onto the mesh, not the one passed in.
    EXPECT_LT(Engine::Math::Distance(agent.Destination(), hit.Position), 1e-3f);
}

// --- Path corners ------------------------------------------------------------

TEST(NavMeshAgentTest, PathCornersGoAroundObstaclesOverTheWholePath) {
    // Three staggered walls: the path zig-zags through the gaps, more corners
    // than the crowd looks ahead.
    const std::vector<Footprint> walls{
        {-6.5f, -5.5f, -20.0f, 4.0f}, {-0.5f, 0.5f, -4.0f, 20.0f}, {5.5f, 6.5f, -20.0f, 4.0f}};
    auto input = NavTest::Field();
    // The gaps lie at z above 4, below -4 and above 4 again, so the straight line along z 0 would
    // run into all three walls.
    for (const Footprint& wall : walls) {
        AddWall(input, wall);
    }
    World world(input);
    Vector3 start{-12.0f, 0.0f, 0.0f};
    Vector3 destination{12.0f, 0.0f, 0.0f};
    NavMeshAgent& agent = world.AddAgent(start);
    ASSERT_TRUE(agent.SetDestination(destination));
    ASSERT_TRUE(world.RunUntil([&] { return agent.HasPath(); }, 1.0f));

    // Starts with a stray point to show that PathCorners replaces the contents of the list instead
    // of adding to it.
    std::vector<Vector3> corners{Vector3{99.0f}};
    agent.PathCorners(corners);
    // At least the start, one turn for each of the three gaps, and the destination.
    ASSERT_GE(corners.size(), 5u);
    EXPECT_LT(GroundDistance(corners.front(), agent.GetTransform().Position()), 1e-3f);
    EXPECT_LT(GroundDistance(corners.back(), destination), 1e-3f);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        for (const Footprint& wall : walls) {
            EXPECT_FALSE(SegmentCrosses(corners[i - 1], corners[i], wall)) << "segment " << i;
        }
    }
    // The remaining distance has to cover the whole path, including legs beyond the few corners
    // the crowd looks ahead to. It is compared with the summed length of all legs.
    EXPECT_NEAR(
        agent.RemainingDistance(),
        [&] {
            float length = 0.0f;
            for (std::size_t i = 1; i < corners.size(); ++i) {
                length += Engine::Math::Distance(corners[i - 1], corners[i]);
            }
            return length;
        }(),
        1e-3f);

    // Walking it never enters a wall.
    bool arrived = world.RunUntil(
        [&] {
            // The condition doubles as a probe on each check. It uses EXPECT because ASSERT
            // returns without a value, which does not compile in a lambda returning bool.
            for (const Footprint& wall : walls) {
                EXPECT_FALSE(wall.Contains(agent.GetTransform().Position()));
            }
            return HasArrived(agent);
        },
        30.0f);
    EXPECT_TRUE(arrived);
}

TEST(NavMeshAgentTest, NoPathGivesNoCorners) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({0.0f, 0.0f, 0.0f});
    // The stray point must be gone afterwards, so a caller reusing its list never sees corners of
    // an earlier path.
    std::vector<Vector3> corners{Vector3{1.0f}};
    agent.PathCorners(corners);
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

// --- Enabling and placing ----------------------------------------------------

class NavMeshAgentSwitchTest : public testing::TestWithParam<bool> {};

// Runs once switching the component and once switching its whole game object; both must have the
// same effect.
TEST_P(NavMeshAgentSwitchTest, OffWhileDisabledAndBackWhereItsObjectStands) {
    bool wholeObject = GetParam();
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-5.0f, 0.0f, 0.0f});
    auto setOn = [&](bool on) {
        if (wholeObject) {
            agent.GetGameObject().SetActive(on);
        } else {
            agent.SetEnabled(on);
        }
    };
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    world.Run(0.5f);
    // The agent has to be moving here, or the zero velocity expected after switching off would
    // prove nothing.
    ASSERT_GT(Speed(agent.Velocity()), 0.0f);

    setOn(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_EQ(agent.Velocity(), Vector3{0.0f});
    // Switching off takes the agent out of the mesh's crowd at once, with no update in between.
    EXPECT_EQ(world.Mesh->AgentCount(), 0);
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));

    Vector3 moved{0.0f, 0.0f, 10.0f};
    // Moved by hand while off. The position must stay exactly as set, so nothing may still be
    // writing the old crowd position into the transform.
    agent.GetTransform().SetPosition(moved);
    world.Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), moved);

    setOn(true);
    // It is back on the mesh as soon as it is switched on, but the earlier order is not taken up
    // again.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    world.Step();
    EXPECT_LT(Engine::Math::Distance(agent.GetTransform().Position(), moved), 0.01f);
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f, 15.0f}));
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 5.0f));
    // The new walk runs straight along z at x 0. A leftover from the old place at x -5 or the old
    // goal at x 5 would pull it sideways.
    EXPECT_LT(std::abs(agent.GetTransform().Position().x), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentSwitchTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Object" : "Component";
                         });

TEST(NavMeshAgentTest, OffTheMeshUntilWarpedOntoIt) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({100.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 0.0f}));
    world.Run(0.2f);
    // Off the mesh, the frames must leave the transform exactly alone.
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{100.0f, 0.0f, 0.0f}));

    // The target floats half a metre above the ground, and the agent is set down on the mesh at
    // height 0.
    ASSERT_TRUE(agent.Warp({5.0f, 0.5f, 5.0f}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Engine::Math::Distance(agent.GetTransform().Position(), {5.0f, 0.0f, 5.0f}), 0.01f);

    // A warp to nowhere changes nothing.
    EXPECT_FALSE(agent.Warp({100.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Engine::Math::Distance(agent.GetTransform().Position(), {5.0f, 0.0f, 5.0f}), 0.01f);

    // Nor does a destination with no mesh within 10 m.
    ASSERT_TRUE(agent.SetDestination({-5.0f, 0.0f, 5.0f}));
    // Lets the agent set off, so the refused order that follows meets a walk already under way.
    // The earlier destination must survive it and still be reached.
    world.Step();
    EXPECT_FALSE(agent.SetDestination({40.0f, 0.0f, 5.0f}));
    EXPECT_LT(GroundDistance(agent.Destination(), {-5.0f, 0.0f, 5.0f}), 1e-3f);
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 5.0f));
}

// Puts scene, time and mesh together by hand, because the agent has to exist before its first mesh
// and outlive it.
TEST(NavMeshAgentTest, JoinsAMeshBuiltAfterItWasEnabled) {
    Engine::Time time;
    Engine::Scene scene;
    scene.Context().Provide(time);
    auto& object = scene.CreateGameObject("Agent");
    object.GetTransform().SetPosition({3.0f, 0.0f, 3.0f});
    auto& agent = object.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    {
        NavMesh mesh(NavTest::Field());
        scene.Context().Provide(mesh);
        // The order itself makes the agent join the mesh, before any update has run.
        EXPECT_TRUE(agent.SetDestination({-3.0f, 0.0f, 3.0f}));
        EXPECT_EQ(mesh.AgentCount(), 1);
        for (int i = 0; i < 30; ++i) {
            // Each frame runs in this order: time advances, the scene starts and updates its
            // components, then the mesh moves the crowd by the same delta.
            time.Advance(NavTest::Frame);
            scene.RunStart();
            scene.RunUpdate();
            mesh.Update(time.Delta());
        }
        EXPECT_LT(object.GetTransform().Position().x, 3.0f);
        // The context has to let go of the mesh before the closing brace destroys it, or it would
        // keep referring to a dead object.
        scene.Context().Forget(mesh);
    }
    // The mesh went first: the agent is simply off it.
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, 0.0f}));
    // The next mesh takes it in at its next update, with no order given.
    NavMesh next(NavTest::Field());
    scene.Context().Provide(next);
    // Providing a mesh is not enough by itself; the agent joins during the scene update below.
    EXPECT_FALSE(agent.IsOnNavMesh());
    scene.RunStart();
    scene.RunUpdate();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(next.AgentCount(), 1);
    // The agent is removed while its mesh still exists. `next` is the last local declared, so it
    // would otherwise be destroyed before the scene.
    scene.Destroy(object);
    scene.ProcessDestroyed();
    scene.Context().Forget(next);
}

// --- Steering ----------------------------------------------------------------

class NavMeshAgentTurnTest : public testing::TestWithParam<float> {};

TEST_P(NavMeshAgentTurnTest, TurnsTowardsItsVelocityAtItsTurningSpeed) {
    float angularSpeed = GetParam();
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, 0.0f});
    agent.SetAngularSpeed(angularSpeed);
    // Facing +z at the start, the agent has a quarter turn to make towards +x.
    ASSERT_EQ(Yaw(agent), 0.0f);
    ASSERT_TRUE(agent.SetDestination({15.0f, 0.0f, 0.0f}));  // straight along +x

    float previous = 0.0f;
    // Counting from 1 makes `frame` the number of steps already taken when the yaw is read.
    for (int frame = 1; frame <= 120; ++frame) {
        world.Step();
        float yaw = Yaw(agent);
        EXPECT_LE(std::abs(yaw - previous), angularSpeed * NavTest::Frame + 1e-3f) << "frame " << frame;
        EXPECT_NEAR(agent.GetTransform().Up().y, 1.0f, 1e-5f);
        previous = yaw;
        if (frame == 30 || frame == 120) {
            // The yaw should grow steadily from 0 and stay at 90 once it faces +x. At 30 degrees a
            // second that takes 3 seconds, at 720 an eighth of one.
            float expected = std::min(90.0f, angularSpeed * static_cast<float>(frame) * NavTest::Frame);
            EXPECT_NEAR(yaw, expected, 1.5f) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAgentTurnTest, testing::Values(120.0f, 30.0f, 720.0f));

TEST(NavMeshAgentTest, StandingAgentKeepsItsHeading) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({0.0f, 0.0f, 0.0f});
    agent.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 200.0f, 0.0f));
    world.Run(0.5f);
    // Yaw() would give -160 for this heading, so the Euler angle is read instead. An agent that
    // turned towards its zero velocity would lose the 200 degrees.
    EXPECT_NEAR(agent.GetTransform().EulerAngles().y, 200.0f, 1e-3f);
}

TEST(NavMeshAgentTest, AreaMaskKeepsTheAgentOffExcludedAreas) {
    World world(NavTest::StripedField());
    NavMeshAgent& free = world.AddAgent({-10.0f, 0.0f, 5.0f}, "Free");
    NavMeshAgent& kept = world.AddAgent({-10.0f, 0.0f, -5.0f}, "Kept");
    // Each bit allows the area of that number; clearing this one bit leaves the others allowed.
    kept.SetAreaMask(~(1 << NavTest::StripArea));
    ASSERT_TRUE(free.SetDestination({10.0f, 0.0f, 5.0f}));
    ASSERT_TRUE(kept.SetDestination({10.0f, 0.0f, -5.0f}));

    float furthest = -100.0f;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Tracks the largest x over the whole walk, so stepping onto the strip and coming back
            // would be caught as well as a wrong stopping place.
            furthest = std::max(furthest, kept.GetTransform().Position().x);
            return HasArrived(free) && HasArrived(kept);
        },
        20.0f));
    EXPECT_EQ(free.PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_LT(GroundDistance(free.GetTransform().Position(), {10.0f, 0.0f, 5.0f}), 1e-3f);
    EXPECT_EQ(kept.PathStatus(), NavMeshPathStatus::Partial);
    EXPECT_NEAR(kept.GetTransform().Position().x, -2.0f, EdgeTolerance);
    EXPECT_LE(furthest, -2.0f + EdgeTolerance);

    // Allowed again, it crosses.
    kept.SetAreaMask(NavMesh::AllAreas);
    // The order is given anew after the mask changes, so the new path is searched with the strip
    // allowed.
    ASSERT_TRUE(kept.SetDestination({10.0f, 0.0f, -5.0f}));
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(kept); }, 20.0f));
    EXPECT_EQ(kept.PathStatus(), NavMeshPathStatus::Complete);
}

TEST(NavMeshAgentTest, StoppedAgentBrakesKeepsItsPathAndGoesOn) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({15.0f, 0.0f, 0.0f}));
    world.Run(1.0f);
    agent.SetIsStopped(true);
    world.Step();
    EXPECT_GT(Speed(agent.Velocity()), 3.0f);  // brakes, does not halt at once
    world.Run(1.0f);
    EXPECT_EQ(agent.Velocity(), Vector3{0.0f});
    // Once at rest it must not drift at all, yet it keeps its path.
    Vector3 standing = agent.GetTransform().Position();
    world.Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), standing);
    EXPECT_TRUE(agent.HasPath());

    // No new destination is given: lifting the stop is enough to finish the walk.
    agent.SetIsStopped(false);
    ASSERT_TRUE(world.RunUntil([&] { return HasArrived(agent); }, 15.0f));
    EXPECT_LT(GroundDistance(agent.GetTransform().Position(), {15.0f, 0.0f, 0.0f}), 1e-3f);
}

TEST(NavMeshAgentTest, ResetPathDropsThePathAndTheAgentComesToRest) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({15.0f, 0.0f, 0.0f}));
    world.Run(1.0f);
    agent.ResetPath();
    // The path is gone at once, while the speed is given a second to run down.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    world.Run(1.0f);
    EXPECT_EQ(agent.Velocity(), Vector3{0.0f});
    // It set off from x -15 towards 15, so staying below 0 shows that it gave up the walk well
    // short of the goal.
    EXPECT_LT(agent.GetTransform().Position().x, 0.0f);
}

TEST(NavMeshAgentTest, ALongDeltaMovesLikeTheSameTimeInShortSteps) {
    // At time scale 10 a frame can last far longer than a corner takes to pass.
    auto input = NavTest::Field();
    // The wall stands across the straight line, so both agents have to turn corners, where one
    // long move would differ most from many short ones.
    AddWall(input, {-1.0f, 1.0f, -8.0f, 8.0f});
    // Agents join the current mesh: each joins its world's before the next exists.
    World longFrames(input);
    NavMeshAgent& fast = longFrames.AddAgent({-8.0f, 0.0f, 0.0f});
    World shortFrames(input);
    NavMeshAgent& slow = shortFrames.AddAgent({-8.0f, 0.0f, 0.0f});
    ASSERT_TRUE(fast.SetDestination({8.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(slow.SetDestination({8.0f, 0.0f, 0.0f}));
    for (int frame = 0; frame < 20; ++frame) {
        // Both meshes advance by half a second per round: once 0.5 here, and 15 times 1/30 below.
        // They are updated directly, so the worlds' own clocks play no part.
        longFrames.Mesh->Update(0.5f);
        for (int i = 0; i < 15; ++i) {
            shortFrames.Mesh->Update(1.0f / 30.0f);
        }
        EXPECT_LT(Engine::Math::Distance(fast.GetTransform().Position(), slow.GetTransform().Position()),
                  1e-4f)
            << "frame " << frame;
    }
    // After 20 rounds, or 10 seconds, the walk must be over, which shows that the comparison
    // covered all of it.
    EXPECT_TRUE(HasArrived(fast));
}

TEST(NavMeshAgentTest, NothingMovesWhileGameTimeStands) {
    World world(NavTest::Field());
    NavMeshAgent& agent = world.AddAgent({-5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    world.Run(0.5f);
    Vector3 position = agent.GetTransform().Position();
    // Frames still run at time scale 0, but no game time passes in them. The agent is in mid-walk,
    // so any movement would show.
    world.Time.SetTimeScale(0.0f);
    world.Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), position);
}

// --- Crowds ------------------------------------------------------------------

TEST(NavMeshAgentTest, AgentsWalkingHeadOnPassEachOther) {
    // Both walk the same line in opposite directions, so they meet unless they steer aside.
    World world(NavTest::Field());
    NavMeshAgent& east = world.AddAgent({-8.0f, 0.0f, 0.0f}, "East");
    NavMeshAgent& west = world.AddAgent({8.0f, 0.0f, 0.0f}, "West");
    ASSERT_TRUE(east.SetDestination({8.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(west.SetDestination({-8.0f, 0.0f, 0.0f}));
    // Starts above the initial 16 m between them, so the first measurement replaces it.
    float closest = 100.0f;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            closest = std::min(
                closest, GroundDistance(east.GetTransform().Position(), west.GetTransform().Position()));
            return HasArrived(east) && HasArrived(west);
        },
        20.0f));
    // Leaves up to 0.2 m of overlap for a brush in passing.
    EXPECT_GT(closest, 0.8f);  // the radii add up to 1
}

TEST(NavMeshAgentTest, CrowdGrowsPastItsCapacityWithoutLosingWalkers) {
    Engine::NavCrowdSettings crowd;
    // The third agent already exceeds this, so the crowd has to grow while the first two are
    // walking.
    crowd.Capacity = 2;
    World world(NavTest::Field(), crowd);
    std::vector<NavMeshAgent*> agents;
    auto add = [&](int i) {
        // Lanes lie 3 m apart, from z -12 for the first agent to 12 for the ninth, which keeps the
        // walkers out of each other's way.
        NavMeshAgent& agent = world.AddAgent({-15.0f, 0.0f, -12.0f + 3.0f * static_cast<float>(i)});
        EXPECT_TRUE(agent.SetDestination({15.0f, 0.0f, -12.0f + 3.0f * static_cast<float>(i)}));
        agents.push_back(&agent);
    };
    add(0);
    add(1);
    world.Run(1.0f);
    float walked = agents[0]->GetTransform().Position().x;
    for (int i = 2; i < 9; ++i) {
        add(i);
    }
    EXPECT_EQ(world.Mesh->AgentCount(), 9);
    world.Step();
    EXPECT_GT(agents[0]->GetTransform().Position().x, walked);
    // One step after the growth the first walker must still have its speed. Had it been added
    // afresh without its velocity, it would be starting from rest.
    EXPECT_GT(Speed(agents[0]->Velocity()), 3.0f);
    for (NavMeshAgent* agent : agents) {
        // The agents walk at the same time but are awaited one after another; those already there
        // pass at once because arrival keeps holding.
        ASSERT_TRUE(world.RunUntil([&] { return HasArrived(*agent); }, 20.0f));
        EXPECT_LT(std::abs(agent->GetTransform().Position().x - 15.0f), 1e-3f);
    }
}

}  // namespace
