#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/ReactiveProperty.h"

namespace {

// A component that does a little work every frame and publishes a value.
class Mover final : public Engine::Component {
public:
    Engine::ReactiveProperty<int> Ticks{0};

protected:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Engine::Vector3{0.0f, 0.0f, 0.01f});
        Ticks.SetValue(Ticks.Value() + 1);
    }
};

Engine::Routine Patrol(int& laps) {
    for (;;) {
        co_await Engine::NextFrame();
        ++laps;
    }
}

// A headless application with 500 updating objects, their subscribers, and
// routines resumed every frame.
struct SteadyWorld {
    Engine::Application application{std::make_unique<Engine::HeadlessPlatform>()};
    std::vector<Engine::Subscription> subscriptions;
    int sink = 0;
    int laps = 0;

    SteadyWorld() {
        auto& scene = application.GetScene();
        for (int i = 0; i < 500; ++i) {
            auto& object = scene.CreateGameObject("Mover");
            auto& mover = object.AddComponent<Mover>();
            subscriptions.push_back(mover.Ticks.Subscribe([this](const int& v) { sink += v; }));
            if (i % 10 == 0) {
                Engine::StartRoutine(mover, Patrol(laps));
            }
        }
        subscriptions.push_back(Engine::EveryUpdate().Subscribe([this](const int64_t&) { ++sink; }));
        subscriptions.push_back(Engine::EveryLateUpdate().Subscribe([this](const int64_t&) { ++sink; }));
        for (int i = 0; i < 10; ++i) {
            application.RunFrame();
        }
    }
};

}  // namespace

static void BM_SteadyHeadlessFrameAllocations(benchmark::State& state) {
    SteadyWorld world;
    std::uint64_t frames = 0;
    std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        world.application.RunFrame();
        ++frames;
    }
    std::uint64_t allocations = Bench::AllocationCount() - before;
    benchmark::DoNotOptimize(world.sink);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyHeadlessFrameAllocations);
