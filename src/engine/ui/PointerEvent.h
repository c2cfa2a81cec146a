#pragma once
#include "engine/core/Math.h"
#include "engine/ui/PointerPhase.h"

namespace Engine {

// One pointer event for the EventSystem. The application translates touches
// and the mouse into these: a finger's id for touches, one id for the mouse.
struct PointerEvent {
    int PointerId = 0;
    Vector2 Position;  // pixels, origin bottom left
    PointerPhase Phase = PointerPhase::Down;
};

}  // namespace Engine
