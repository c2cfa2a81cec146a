#pragma once
#include <cstdint>

namespace Engine {

// The values are part of the contract: game code stores and compares them.
enum class TouchPhase : std::uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

}  // namespace Engine
