#pragma once
// Counts heap allocations made by the benchmark process (global operator new
// is replaced in AllocationCounter.cpp), and the blocks of scene objects,
// components and transforms taken from the engine's hot heap.
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

}  // namespace Bench
