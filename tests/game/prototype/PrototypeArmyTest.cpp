/*
 * Runs single units and groups of them on a flat nav mesh with the real frame loop, and checks how
 * they walk, pause, explode and run away. ArmyWorld owns the application and the mesh, builds
 * units and paths, and counts the arrivals that units report. A group sends its units to a path
 * point and moves on when all of them have arrived, so the tests follow its point index together
 * with that count. Units need the mesh in the application's context for as long as they live.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "prototype/Millitary.h"
#include "prototype/UnitsGroup.h"
#include "prototype/UnitsGroups.h"

using namespace Engine;
using namespace Volley;

namespace {

constexpr float Frame = HeadlessPlatform::FrameDelta;

NavMeshBuildInput Ground(float size) {
    NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, size, size);
    return input;
}

// A flat field on the real frame loop, with units that count their arrivals.
struct ArmyWorld {
    // The fixed seed makes the random choices the same on each run. The mesh is provided before
    // any unit exists, so agents find it when they are added.
    explicit ArmyWorld(float size = 60.0f) : mesh(Ground(size)) {
        Random::Shared().Seed(3);
        app.Context().Provide(mesh);
    }
    // The order matters. The subscriptions go first because their callbacks write to this object,
    // then the scene is cleared while its agents still have a mesh, and only then is the mesh
    // withdrawn. The mesh member is destroyed before the application, so the context must not keep
    // it.
    ~ArmyWorld() {
        arrivals.Dispose();
        app.GetScene().Clear();
        app.Context().Forget(mesh);
    }

    // The agent sits on the root, while the animator and the body sit on a child, so the test can
    // see that a unit finds them below itself. Millitary is added last, when all the parts it uses
    // are there.
    Millitary& Unit(const Vector3& position) {
        GameObject& object = app.GetScene().CreateGameObject("Unit");
        object.GetTransform().SetPosition(position);
        object.AddComponent<NavMeshAgent>().SetSpeed(8.0f);
        GameObject& model = app.GetScene().CreateGameObject("Model", &object.GetTransform());
        model.AddComponent<Animator>();
        auto& body = model.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        model.AddComponent<SphereCollider>().SetRadius(0.3f);
        auto& unit = object.AddComponent<Millitary>();
        unit.OnPoint().Subscribe([this](Millitary* const&) { ++arrived; }).AddTo(arrivals);
        return unit;
    }
    Spline& Path(std::vector<Vector3> points) {
        auto& spline = app.GetScene().CreateGameObject("Path").AddComponent<Spline>();
        spline.SetPoints(std::move(points));
        return spline;
    }
    void Run(float seconds) {
        // The small slack keeps rounding from adding a frame: Run(2 * Frame) runs at t = 0 and t =
        // Frame, then stops even if the sum falls just short of the limit.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) {
            app.RunFrame();
        }
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame, so nothing runs if it already holds, and once
        // more at the end, so one met on the very last frame still counts.
        for (float t = 0.0f; t < seconds && !done(); t += Frame) {
            app.RunFrame();
        }
        return done();
    }

    Application app{std::make_unique<HeadlessPlatform>()};
    NavMesh mesh;
    int arrived = 0;
    CompositeDisposable arrivals;
};

TEST(Millitary, ReportsAnArrivalOnlyWithinTheAgentsRadiusOfItsDestination) {
    ArmyWorld world;
    Millitary& unit = world.Unit({0.0f, 0.0f, 0.0f});
    Animator& animator = *unit.AnimationController();
    unit.SetTarget({10.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(animator.GetFloat(Millitary::SpeedParameter), 0.5f);
    // Held in place, so only the test moves it.
    NavMeshAgent& agent = *unit.Agent();
    // Read after SetTarget and while the agent is still on. The mesh may not place the destination
    // exactly on the requested point, so the moves below start from this value.
    Vector3 destination = agent.Destination();
    agent.SetEnabled(false);
    ASSERT_EQ(agent.Radius(), 0.5f);

    // The radius is 0.5 m, so 3 m away is no arrival and 0.4 m away is one.
    unit.GetTransform().SetPosition(destination + Vector3(3.0f, 0.0f, 0.0f));
    world.Run(0.5f);
    EXPECT_EQ(world.arrived, 0);
    unit.GetTransform().SetPosition(destination + Vector3(0.0f, 0.0f, 0.4f));
    world.Run(2 * Frame);
    EXPECT_EQ(world.arrived, 1);
    EXPECT_EQ(animator.GetFloat(Millitary::SpeedParameter), 0.0f);
    int idle = animator.GetInteger(Millitary::AnimationParameter);
    EXPECT_GE(idle, 0);
    EXPECT_LT(idle, 10);
    // The unit stays within the radius for another half second, and the count must stay at 1: an
    // arrival is reported once, not on every frame spent there.
    world.Run(0.5f);
    EXPECT_EQ(world.arrived, 1);
}

TEST(Millitary, AnExplosionStopsTheUnitAndThrowsItsBodiesEveryTime) {
    ArmyWorld world;
    Millitary& unit = world.Unit({0.0f, 0.0f, 0.0f});
    auto& follower = unit.GetGameObject().AddComponent<SplineFollower>();
    Rigidbody& body = *unit.GetComponentInChildren<Rigidbody>();
    const ExplosionData blast{{-2.0f, 0.0f, 0.0f}, 5.0f, 10.0f, 0.0f};

    unit.Explode(blast);
    EXPECT_FALSE(unit.IsAlive());
    EXPECT_FALSE(unit.Agent()->Enabled());
    EXPECT_FALSE(unit.AnimationController()->Enabled());
    EXPECT_FALSE(follower.Enabled());
    EXPECT_FALSE(body.IsKinematic());
    float first = body.Velocity().x;
    EXPECT_GT(first, 0.0f);
    // The unit is already dead, yet a second blast must still push its bodies. No frame runs
    // between the two, so the velocity can grow only through the second call.
    unit.Explode(blast);
    EXPECT_GT(body.Velocity().x, first);
}

TEST(Millitary, RunningAwayDropsAPendingPauseWithTheFollowerOff) {
    ArmyWorld world;
    Millitary& unit = world.Unit({0.0f, 0.0f, 0.0f});
    auto& follower = unit.GetGameObject().AddComponent<SplineFollower>();
    unit.Stop(0.5f);
    EXPECT_FALSE(follower.Enabled());
    // Fleeing must cancel the pause, whose end would turn the follower on again. One second is
    // well past the 0.5 s, so a timer that was left running would show.
    unit.SetTarget({30.0f, 0.0f, 0.0f}, true);
    world.Run(1.0f);
    EXPECT_FALSE(follower.Enabled());

    // The same pause without fleeing. The follower comes back within 0.6 s, which proves that the
    // first half of the test was not passing merely because pauses never end.
    Millitary& other = world.Unit({5.0f, 0.0f, 0.0f});
    auto& walking = other.GetGameObject().AddComponent<SplineFollower>();
    other.Stop(0.5f);
    world.Run(0.6f);
    EXPECT_TRUE(walking.Enabled());
}

TEST(Millitary, AUnitWithoutAnAgentCannotBeSentAnywhere) {
    ArmyWorld world;
    auto& unit = world.app.GetScene().CreateGameObject("Statue").AddComponent<Millitary>();
    EXPECT_THROW(unit.SetTarget({1.0f, 0.0f, 0.0f}, false), std::logic_error);
    unit.Explode({{0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 0.0f});  // nothing to stop or throw
    EXPECT_FALSE(unit.IsAlive());
}

TEST(UnitsGroup, WithoutAPathToFollowNextPointDoesNothing) {
    ArmyWorld world;
    Millitary& unit = world.Unit({0.0f, 0.0f, 0.0f});
    // Two ways to have nowhere to go: no path at all, and a path without points. Both must leave
    // the index at 0 and the unit without a route.
    std::unique_ptr<UnitsGroup> groups[] = {
        std::make_unique<UnitsGroup>(std::vector<Ref<Millitary>>{unit}, nullptr),
        std::make_unique<UnitsGroup>(std::vector<Ref<Millitary>>{unit}, &world.Path({})),
    };
    for (auto& group : groups) {
        group->NextPoint();
        EXPECT_EQ(group->PointIndex(), 0);
    }
    world.Run(0.5f);
    EXPECT_FALSE(unit.Agent()->HasPath());
    EXPECT_EQ(world.arrived, 0);
}

class UnitsGroupWalk : public ::testing::Test {
protected:
    // Wide enough for the run-away circle of 100 m.
    explicit UnitsGroupWalk(float size = 60.0f) : world(size) {
        units.push_back(world.Unit({-1.0f, 0.0f, 0.0f}));
        units.push_back(world.Unit({1.0f, 0.0f, 0.0f}));
        auto& groups = world.app.GetScene().CreateGameObject("Army").AddComponent<UnitsGroups>();
        std::vector<std::unique_ptr<UnitsGroup>> list;
        list.push_back(std::make_unique<UnitsGroup>(units, &path));
        // The raw pointer is taken before the list is moved away. Moving the list hands over the
        // unique_ptr and leaves the group at its address, so the pointer stays good while the
        // UnitsGroups component keeps the group.
        group = list.back().get();
        groups.SetGroups(std::move(list));
        army = &groups;
    }

    ArmyWorld world;
    // Built from the world, so it must be declared after it. The three points have indices 0, 1
    // and 2, and after 2 comes 0 again.
    Spline& path = world.Path({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 14.0f}, {14.0f, 0.0f, 14.0f}});
    std::vector<Ref<Millitary>> units;
    UnitsGroups* army = nullptr;
    UnitsGroup* group = nullptr;
};

TEST_F(UnitsGroupWalk, StartsOnItsOwnAndWalksThePathRoundWhenAllArrive) {
    world.Run(Frame);  // started: heading for point 1
    EXPECT_EQ(group->PointIndex(), 1);
    for (const auto& unit : units) {
        Vector3 target = unit->Agent()->Destination();
        // Units are sent to places scattered around the point, up to 5 m on each axis. Around
        // point 1 at (0, 0, 14) that means x from -5 to 5 and z from 9 to 19.
        EXPECT_LE(std::abs(target.x), 5.0f + 1e-3f);
        EXPECT_LE(std::abs(target.z - 14.0f), 5.0f + 1e-3f);
    }
    ASSERT_TRUE(world.RunUntil([&] { return group->PointIndex() == 2; }, 15.0f));
    ASSERT_TRUE(world.RunUntil([&] { return group->PointIndex() == 0; }, 15.0f));
    // Reaching 1 a second time shows that the walk carries on after wrapping round to 0.
    ASSERT_TRUE(world.RunUntil([&] { return group->PointIndex() == 1; }, 15.0f));
}

TEST_F(UnitsGroupWalk, StaysAtItsPointOnceAUnitHasDied) {
    // The unit dies before the first frame. The group still sets out for point 1, but one arrival
    // out of two is not enough to move it on.
    units[0]->Explode({{-1.0f, 0.0f, 0.0f}, 2.0f, 1.0f, 0.0f});
    world.Run(10.0f);
    EXPECT_EQ(group->PointIndex(), 1);
    EXPECT_GE(world.arrived, 1);  // the survivor got there
    EXPECT_LT(Engine::Math::Distance(units[1]->GetTransform().Position(), units[1]->Agent()->Destination()),
              0.5f);
}

class UnitsGroupRunAway : public UnitsGroupWalk {
protected:
    UnitsGroupRunAway() : UnitsGroupWalk(240.0f) {}
};

TEST_F(UnitsGroupRunAway, DropsThePendingArrivals) {
    world.Run(Frame);
    // Called one frame in, when the group already heads for point 1 and waits for its units. The
    // index must stay there, since running away is not a step along the path.
    army->RunAway();
    world.Run(10.0f);
    EXPECT_EQ(group->PointIndex(), 1);
    EXPECT_EQ(world.arrived, 0);
    for (const auto& unit : units) {
        Vector3 target = unit->Agent()->Destination();
        // The direction is left open; only the distance from the origin is checked, as the army
        // stands there.
        EXPECT_NEAR(std::hypot(target.x, target.z), 100.0f, 0.5f);
    }
}

}  // namespace
