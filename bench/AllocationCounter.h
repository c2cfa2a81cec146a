#pragma once
// Counts heap allocations made by the benchmark process (global operator new
// is replaced in AllocationCounter.cpp).
#include <cstdint>

namespace Bench {

std::uint64_t AllocationCount();

}  // namespace Bench
