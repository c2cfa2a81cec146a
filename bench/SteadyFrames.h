#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"

namespace Bench {

// Runs `frame` once to settle lazily built state, then once per iteration,
// and reports the heap allocations each steady frame made.
template <class Frame>
void RunSteadyFrames(benchmark::State& state, Frame&& frame) {
    frame();
    std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    // Read before the counters below allocate.
    std::uint64_t allocations = AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace Bench
