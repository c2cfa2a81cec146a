#pragma once
#include "engine/scene/Lifetime.h"
#include "engine/tween/Tweens.h"

namespace TweenTests {

// A linear tween of `value` to `end`, through the plain getter/setter shortcut,
// run by the manager that `owner` names.
inline Engine::Tween Linear(const Engine::Lifetime& owner, float& value, float end, float duration) {
    return Engine::Tweens::To(
               owner, [&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
        .SetEase(Engine::Ease::Linear);
}

}  // namespace TweenTests
