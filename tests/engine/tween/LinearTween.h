#pragma once
#include "engine/tween/Tweens.h"

namespace TweenTests {

// A linear tween of `value` to `end`, through the plain getter/setter shortcut.
inline Engine::Tween Linear(float& value, float end, float duration) {
    return Engine::Tweens::To([&value] { return value; }, [&value](const float& v) { value = v; }, end,
                              duration)
        .SetEase(Engine::Ease::Linear);
}

}  // namespace TweenTests
