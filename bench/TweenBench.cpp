#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::TweenManager;
using Engine::Vector3;
namespace Tweens = Engine::Tweens;

constexpr float FrameDelta = 1.0f / 60.0f;

// `owner` owns the float tweens and sequences; the benchmarks measure the tweens alone.
Engine::Tween FloatTween(const Engine::Lifetime& owner, float& value, float duration) {
    return Tweens::To(
        owner, [&value] { return value; }, [&value](const float& v) { value = v; }, 1.0f, duration);
}

// Runs the frames and reports: items are tween updates, time_per_tween one
// tween's share of a frame's Update, allocs_per_frame the heap allocations.
void RunFrames(benchmark::State& state, TweenManager& manager, int64_t tweens) {
    // The first frame hands tweens added to sequences over to them; steady frames follow.
    manager.Update(0.0f, 0.0f);
    std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        manager.Update(FrameDelta, FrameDelta);
    }
    std::uint64_t allocations = Bench::AllocationCount() - before;
    double updates = static_cast<double>(state.iterations()) * static_cast<double>(tweens);
    state.SetItemsProcessed(static_cast<int64_t>(updates));
    state.counters["time_per_tween"] =
        benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// Float tweens that loop for ever, so every frame advances all of them.
void BM_TweenUpdatePerRunningTween(benchmark::State& state) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    for (float& value : values) {
        FloatTween(owner, value, 1.0f).SetLoops(-1);
    }
    RunFrames(state, manager, state.range(0));
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenUpdatePerRunningTween)->Arg(1000);

// Position tweens on scene objects: the liveness check and the transform write included.
void BM_MoveTweenUpdatePerRunningTween(benchmark::State& state) {
    Engine::Scene scene;
    TweenManager manager;
    scene.Context().Provide(manager);
    for (int64_t i = 0; i < state.range(0); ++i) {
        Engine::Transform& transform = scene.CreateGameObject("Mover").GetTransform();
        Tweens::Move(transform, Vector3{1.0f, 2.0f, 3.0f}, 1.0f).SetLoops(-1);
    }
    RunFrames(state, manager, state.range(0));
}
BENCHMARK(BM_MoveTweenUpdatePerRunningTween)->Arg(1000);

// Looping sequences of four float tweens and a callback: rewinds and callbacks every round.
void BM_SequenceUpdatePerNestedTween(benchmark::State& state) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    int rounds = 0;
    for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
        Tweens::Sequence(owner)
            .Append(FloatTween(owner, values[i], 0.25f))
            .Join(FloatTween(owner, values[i + 1], 0.5f))
            .Append(FloatTween(owner, values[i + 2], 0.25f))
            .Insert(0.1f, FloatTween(owner, values[i + 3], 0.3f))
            .AppendCallback([&rounds] { ++rounds; })
            .SetLoops(-1);
    }
    RunFrames(state, manager, state.range(0));
    benchmark::DoNotOptimize(rounds);
}
BENCHMARK(BM_SequenceUpdatePerNestedTween)->Arg(1000);

}  // namespace
