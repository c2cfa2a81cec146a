#include <benchmark/benchmark.h>

#include <vector>

#include "engine/rx/ReactiveProperty.h"

// One emission of a reactive property reaching N subscribers; the figure of
// interest is the time per subscriber.
static void BM_ReactivePropertyEmissionPerSubscriber(benchmark::State& state) {
    Engine::ReactiveProperty<int> property(0);
    std::vector<Engine::Subscription> subscriptions;
    int sink = 0;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(property.Subscribe([&sink](const int& v) { sink += v; }));
    }
    int value = 0;
    for (auto _ : state) {
        property.SetValue(++value);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Seconds per subscriber, printed with an SI prefix ("3.1n" is 3.1 ns).
    state.counters["per_subscriber"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReactivePropertyEmissionPerSubscriber)->Arg(1)->Arg(10)->Arg(100);
