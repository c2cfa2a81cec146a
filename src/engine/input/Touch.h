#pragma once
#include "engine/core/Math.h"
#include "engine/input/TouchPhase.h"

namespace Engine {

// One finger as seen during the current frame. Positions are in pixels with
// the origin at the bottom left of the screen.
struct Touch {
    // Stable while the finger stays down; small numbers, reused after lift.
    int FingerId = 0;
    Vector2 Position{0.0f};
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 DeltaPosition{0.0f};
    TouchPhase Phase = TouchPhase::Began;
};

}  // namespace Engine
