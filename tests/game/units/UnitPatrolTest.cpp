/*
 * Tests how UnitPatrol decides that an agent stands on its waypoint. The static IsOnWaypoint does
 * the measuring and needs no mesh. StartObserve ties a patrol to an agent: from then on a new
 * waypoint refreshes IsOnPoint at once, provided the agent is on the mesh, and disposing the
 * returned subscription sets the flag back to false. That is why the tests that observe an agent
 * run a frame first, to let it join the mesh.
 */
#include <gtest/gtest.h>

#include "game/units/UnitsTestWorld.h"
#include "units/UnitPatrol.h"

using namespace Volley;
using UnitsTest::World;

namespace {

// The order of construction matters: the World base is ready before the members, so AddAgent can
// already create an object through App while Agent is being initialised.
struct PatrolWorld : World {
    Engine::NavMeshAgent& Agent = AddAgent();
    UnitPatrol Patrol;

    // The agent joined the mesh, observed, standing on its (origin) waypoint.
    Engine::Subscription ObserveOnTheMesh() {
        // An agent joins the mesh during a frame. Without this one it would still be off the mesh,
        // where its waypoint is not tested.
        App.RunFrame();
        return Patrol.StartObserve(Agent);
    }

    Engine::NavMeshAgent& AddAgent() {
        auto& object = App.GetScene().CreateGameObject("Agent");
        auto& agent = object.AddComponent<Engine::NavMeshAgent>();
        agent.SetStoppingDistance(0.5f);
        return agent;
    }
};

}  // namespace

TEST(UnitPatrol, OnPointIsMeasuredOnTheGroundWithinTheStoppingDistance) {
    PatrolWorld world;
    struct Case {
        Engine::Vector3 Waypoint;
        bool OnPoint;
    };
    // The agent stands at the origin with a stopping distance of 0.5. For (0.3, 0, 0.4) the
    // distance is sqrt(0.09 + 0.16) = 0.5, which still counts, so the limit is inclusive; for (0,
    // 3, 0) the ground distance is 0, because height is ignored.
    const Case cases[] = {
        {{0.4f, 0.0f, 0.0f}, true},  {{0.0f, 3.0f, 0.0f}, true},  // above
        {{0.0f, -3.0f, 0.0f}, true},                              // below
        {{0.3f, 0.0f, 0.4f}, true},                               // exactly at the stopping distance
        {{0.6f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitPatrol::IsOnWaypoint(world.Agent, Waypoint(c.Waypoint)), c.OnPoint)
            << c.Waypoint.x << "," << c.Waypoint.y << "," << c.Waypoint.z;
    }
}

TEST(UnitPatrol, AnObservedWaypointChangeIsTestedBeforeSetWaypointReturns) {
    PatrolWorld world;
    world.App.RunFrame();  // the agent joins the mesh
    ASSERT_TRUE(world.Agent.IsOnNavMesh());
    world.Patrol.SetWaypoint(Waypoint({0.0f, 0.0f, 0.0f}));
    auto observer = world.Patrol.StartObserve(world.Agent);
    EXPECT_TRUE(world.Patrol.IsOnPoint().Value());
    world.Patrol.SetWaypoint(Waypoint({10.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(world.Patrol.IsOnPoint().Value());
    world.Patrol.SetWaypoint(Waypoint({0.2f, 0.0f, 0.0f}));
    EXPECT_TRUE(world.Patrol.IsOnPoint().Value());
}

TEST(UnitPatrol, DisposingTheObserverTurnsOnPointFalseAndStopsTesting) {
    PatrolWorld world;
    auto observer = world.ObserveOnTheMesh();
    ASSERT_TRUE(world.Patrol.IsOnPoint().Value());
    observer.Dispose();
    EXPECT_FALSE(world.Patrol.IsOnPoint().Value());
    // 0.1 m is well within the stopping distance, so the flag can stay false only if nothing tests
    // the waypoint any more.
    world.Patrol.SetWaypoint(Waypoint({0.1f, 0.0f, 0.0f}));
    world.Run(0.1f);
    EXPECT_FALSE(world.Patrol.IsOnPoint().Value());
}

TEST(UnitPatrol, AnAgentOffTheMeshKeepsTheLastTest) {
    PatrolWorld world;
    auto observer = world.ObserveOnTheMesh();
    ASSERT_TRUE(world.Patrol.IsOnPoint().Value());
    world.Agent.SetEnabled(false);  // off the mesh
    // At 10 m a test would turn the flag false. It stays true because a disabled agent is off the
    // mesh, and its last result is kept.
    world.Patrol.SetWaypoint(Waypoint({10.0f, 0.0f, 0.0f}));
    world.Run(0.1f);
    EXPECT_TRUE(world.Patrol.IsOnPoint().Value());
}

TEST(UnitPatrol, SetWaypointPositionKeepsTheRotation) {
    UnitPatrol patrol;
    Engine::Quaternion facing = Engine::Math::Euler(0.0f, 90.0f, 0.0f);
    patrol.SetWaypoint(Waypoint({1.0f, 0.0f, 1.0f}, facing));
    patrol.SetWaypointPosition({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(patrol.Waypoint().Value(), Waypoint({5.0f, 0.0f, 5.0f}, facing));
}
