/*
 * Times the spline code on a closed loop, first as single evaluations and then as whole frames of
 * followers walking it. Each benchmark builds the same path in a scene of its own. The frame
 * benchmark provides the clock before it creates any object, starts the scene once, and then
 * advances time before each update; its first frame runs untimed.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "SteadyFrames.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

using namespace Engine;

namespace {

// A closed, wavy 64-point loop of about 200 m.
Spline& MakePath(Scene& scene) {
    auto& spline = scene.CreateGameObject("Path").AddComponent<Spline>();
    std::vector<Vector3> points;
    for (int i = 0; i < 64; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / 64.0f;
        // The radius swings between 27 and 33 m, five times round the loop.
        float radius = 30.0f + 3.0f * std::sin(5.0f * angle);
        points.push_back({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
    spline.SetPoints(std::move(points));
    spline.SetClosed(true);
    return spline;
}

}  // namespace

static void BM_SplineEvaluate(benchmark::State& state) {
    Scene scene;
    Spline& spline = MakePath(scene);
    float t = 0.0f;
    for (auto _ : state) {
        // Steps by the golden ratio's fraction and drops the whole part, so t stays in [0, 1) and
        // jumps about the path: 0.618, 0.236, 0.854.
        t += 0.618034f;
        t -= std::floor(t);
        benchmark::DoNotOptimize(spline.Evaluate(t));
    }
}
BENCHMARK(BM_SplineEvaluate);

// One frame of N walkers on one path: the prototype army's cost per frame.
static void BM_SplineFollowersFrame(benchmark::State& state) {
    Time time;
    Scene scene;
    scene.Context().Provide(time);
    Spline& spline = MakePath(scene);
    for (int i = 0; i < state.range(0); ++i) {
        auto& follower = scene.CreateGameObject("Walker").AddComponent<SplineFollower>();
        follower.SetSpline(&spline);
        follower.SetSpeed(1.5f);
        follower.SetWrap(SplineFollower::WrapMode::Loop);
        // At 0.2 m apart, 1000 walkers reach 199.8 m, about once round the loop.
        follower.SetDistance(0.2f * static_cast<float>(i));
        // Five lanes from -2 to 2: walker 7 gets 7 % 5 - 2 = 0.
        follower.SetOffset({static_cast<float>(i % 5) - 2.0f, 0.0f, 0.0f});
    }
    scene.RunStart();
    Bench::RunSteadyFrames(state, [&] {
        time.Advance(1.0f / 60.0f);
        scene.RunUpdate();
    });
    // Counts one item per walker and frame, so the rates at 100 and 1000 walkers compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplineFollowersFrame)->Arg(100)->Arg(1000);
