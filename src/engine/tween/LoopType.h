#pragma once

namespace Engine {

// How a looping tween starts its next round: again from its start value, or
// backwards from where it ended.
enum class LoopType { Restart, Yoyo };

}  // namespace Engine
