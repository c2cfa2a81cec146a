/*
 * Drives a follower along a short path frame by frame and checks where the walker stands, which
 * way it faces and how often the end is reported. The tests build a World, change the follower,
 * path or clock, and call Frames, which advances the game time and runs the scene's phases.
 * Expected positions follow from speed times scaled time: a frame of 0.1 s at 2 m/s is worth 0.2
 * m.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/VectorNear.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

using namespace Engine;

namespace {

// A straight 10 m path along +x and a walker on it at 2 m/s.
struct World {
    Time time;
    Scene scene;
    // Members initialise in declaration order, so the clock enters the scene's context here,
    // before the objects and components below exist. The comma expression turns the call into an
    // initialiser; moving this line down would change that order.
    bool provided = (scene.Context().Provide(time), true);
    Spline& path = scene.CreateGameObject("Path").AddComponent<Spline>();
    GameObject& walker = scene.CreateGameObject("Walker");
    SplineFollower& follower = walker.AddComponent<SplineFollower>();
    int ends = 0;
    // Declared last because it uses follower and ends; it is also destroyed first, while both
    // still exist. The handler captures this, so a World has to stay where it was built.
    Subscription endSubscription = follower.OnReachedEnd().Subscribe([this](const Unit&) { ++ends; });

    World() {
        path.SetInterpolation(Spline::Interpolation::Linear);
        path.SetPoints({{0, 0, 0}, {10, 0, 0}});
        follower.SetSpline(&path);
        follower.SetSpeed(2.0f);
    }

    // Time moves before the scene runs, so the updates of a frame see that frame's delta.
    void Frames(int count, float delta = 0.1f) {
        for (int i = 0; i < count; ++i) {
            time.Advance(delta);
            scene.RunStart();
            scene.RunUpdate();
            scene.RunLateUpdate();
            scene.ProcessDestroyed();
        }
    }
    Vector3 Position() const { return walker.GetTransform().Position(); }
};

}  // namespace

TEST(SplineFollower, MovesAtItsSpeedOnGameTime) {
    World world;
    world.Frames(5);
    ExpectVectorNear(world.Position(), {1, 0, 0});
    EXPECT_NEAR(world.follower.Progress(), 0.1f, 1e-5f);
    ExpectVectorNear(world.walker.GetTransform().Forward(), {1, 0, 0});

    world.time.SetTimeScale(0.5f);
    // Ten frames at half scale are 0.5 s of game time, so 1 m more.
    world.Frames(10);
    ExpectVectorNear(world.Position(), {2, 0, 0});
    world.time.SetTimeScale(0.0f);
    world.Frames(10);
    ExpectVectorNear(world.Position(), {2, 0, 0});
}

TEST(SplineFollower, SwitchedOffItStopsAndSwitchedOnItContinues) {
    World world;
    world.Frames(5);
    world.follower.SetEnabled(false);
    // These 20 frames would be worth 4 m; none of it may be caught up later.
    world.Frames(20);
    ExpectVectorNear(world.Position(), {1, 0, 0});
    EXPECT_NEAR(world.follower.Progress(), 0.1f, 1e-5f);
    world.follower.SetEnabled(true);
    world.Frames(5);
    ExpectVectorNear(world.Position(), {2, 0, 0});

    // Deactivating the object is the same as switching the follower off.
    world.walker.SetActive(false);
    world.Frames(5);
    world.walker.SetActive(true);
    world.Frames(5);
    ExpectVectorNear(world.Position(), {3, 0, 0});
}

TEST(SplineFollower, ClampStopsAtTheEndAndReportsItOnce) {
    World world;
    // 49 frames make 9.8 m, and the fiftieth reaches the end at 10 m.
    world.Frames(49);
    EXPECT_EQ(world.ends, 0);
    world.Frames(1);
    EXPECT_EQ(world.ends, 1);
    world.Frames(30);
    EXPECT_EQ(world.ends, 1);
    ExpectVectorNear(world.Position(), {10, 0, 0});
    EXPECT_EQ(world.follower.Progress(), 1.0f);

    // Sent back to the start, it reaches the end again.
    world.follower.SetProgress(0.5f);
    // From 5 m, 25 frames cover just the 5 m that are left.
    world.Frames(25);
    EXPECT_EQ(world.ends, 2);
}

TEST(SplineFollower, BackwardsTheFirstPointIsTheEnd) {
    World world;
    world.follower.SetSpeed(-2.0f);
    world.Frames(5);  // already at the start: no arrival
    EXPECT_EQ(world.ends, 0);
    ExpectVectorNear(world.Position(), {0, 0, 0});
    world.follower.SetDistance(1.0f);
    world.Frames(5);
    EXPECT_EQ(world.ends, 1);
    ExpectVectorNear(world.walker.GetTransform().Forward(), {1, 0, 0});  // faces along the path
}

TEST(SplineFollower, LoopGoesRoundAndReportsEveryLap) {
    World world;
    world.follower.SetWrap(SplineFollower::WrapMode::Loop);
    world.Frames(60);  // 12 m: one lap and 2 m
    EXPECT_EQ(world.ends, 1);
    ExpectVectorNear(world.Position(), {2, 0, 0}, 1e-3f);
    world.Frames(40);
    EXPECT_EQ(world.ends, 2);

    world.follower.SetSpeed(-2.0f);
    world.follower.SetDistance(1.0f);
    world.Frames(6);  // back through the first point to 9 m
    EXPECT_EQ(world.ends, 3);
    // 1 m less 1.2 m is -0.2 m, which wraps to 10 - 0.2 = 9.8 m.
    ExpectVectorNear(world.Position(), {9.8f, 0, 0}, 1e-3f);
}

TEST(SplineFollower, OffsetIsInTheFrameOfTravel) {
    World world;
    world.path.SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    world.follower.SetOffset({1, 0.5f, 0});  // a metre to the right, half a metre up
    world.Frames(5);
    ExpectVectorNear(world.Position(), {1, 0.5f, 1});
    world.Frames(50);  // 11 m: on the second leg, heading +x, whose right is -z
    ExpectVectorNear(world.Position(), {1, 0.5f, 9});
    ExpectVectorNear(world.walker.GetTransform().Forward(), {1, 0, 0});

    world.follower.SetFollowRotation(false);
    // On this leg a follower that still turned the walker would give +x, so a forward of +z shows
    // that the rotation is left alone.
    world.walker.GetTransform().SetRotation(Math::Identity);
    world.Frames(5);
    ExpectVectorNear(world.walker.GetTransform().Forward(), {0, 0, 1});
}

TEST(SplineFollower, ADestroyedPathLeavesTheFollowerWhereItIs) {
    World world;
    world.Frames(5);
    world.scene.Destroy(world.path.GetGameObject());
    world.scene.ProcessDestroyed();
    world.Frames(5);
    EXPECT_EQ(world.follower.GetSpline(), nullptr);
    ExpectVectorNear(world.Position(), {1, 0, 0});
    // Progress reads 0 without a spline, although the walker keeps its place at 1 m.
    EXPECT_EQ(world.follower.Progress(), 0.0f);
}
