/*
 * Steps small coroutines through hand-made frames and checks in which frame each one resumes.
 * Frame advances the time before it updates the runner, so a wait is judged against the new time.
 * StartRoutine ties a routine to a component, and disabling or destroying that component ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

class Host : public Component {};

struct World {
    Time time;
    Scene scene;
    RoutineRunner runner{time};
    // The comma expression lets a member initializer call Provide. Members initialize in
    // declaration order, so this runs after time, scene and runner exist and before the host is
    // created.
    bool provided = (scene.Context().Provide(time, runner), true);
    Host& host = scene.CreateGameObject("Host").AddComponent<Host>();

    void Frame(float delta = 0.1f) {
        time.Advance(delta);
        runner.Update();
    }
};

Routine Counter(std::vector<int>& steps) {
    steps.push_back(0);
    co_await NextFrame();
    steps.push_back(1);
    co_await Seconds{0.25f};
    steps.push_back(2);
}

}  // namespace

TEST(Routine, RunsToFirstWaitAtOnceThenFollowsItsWaits) {
    World world;
    std::vector<int> steps;
    StartRoutine(world.host, Counter(steps));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    world.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    world.Frame();
    world.Frame();
    EXPECT_EQ(steps.size(), 2u);  // 0.2 s of 0.25
    world.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(world.runner.RunningCount(), 0u);
}

TEST(Routine, SecondsFollowGameTime) {
    World world;
    std::vector<int> steps;
    StartRoutine(world.host, Counter(steps));
    world.Frame();
    world.time.SetTimeScale(0.0f);
    // With a scale of 0 these ten frames add no game time, so the 0.25 s wait begun in the first
    // frame stays open.
    for (int i = 0; i < 10; ++i) {
        world.Frame();
    }
    EXPECT_EQ(steps.size(), 2u);
}

TEST(Routine, StopsForGoodWhenItsComponentIsDisabledOrDestroyed) {
    World world;
    std::vector<int> steps;
    StartRoutine(world.host, Counter(steps));
    world.host.SetEnabled(false);
    // Enabling again does not revive the routine: step 0 remains its only one.
    world.host.SetEnabled(true);
    world.Frame();
    world.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0}));

    std::vector<int> other;
    auto& second = world.scene.CreateGameObject("Second").AddComponent<Host>();
    StartRoutine(second, Counter(other));
    world.scene.Destroy(second.GetGameObject());
    world.scene.ProcessDestroyed();
    world.Frame();
    EXPECT_EQ(other, (std::vector<int>{0}));
    EXPECT_EQ(world.runner.RunningCount(), 0u);
}

TEST(Routine, UntilWaitsForItsConditionAndHandleStops) {
    World world;
    bool open = false;
    int passed = 0;
    auto gate = [&]() -> Routine {
        co_await Until{[&] { return open; }};
        ++passed;
    };
    StartRoutine(world.host, gate());
    RoutineHandle stopped = StartRoutine(world.host, gate());
    // Both gates share open and passed, so a stopped gate that still resumed would make passed 2.
    stopped.Stop();
    world.Frame();
    EXPECT_EQ(passed, 0);
    open = true;
    world.Frame();
    EXPECT_EQ(passed, 1);
}
