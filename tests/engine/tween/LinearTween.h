#pragma once
#include "engine/scene/Lifetime.h"
#include "engine/tween/Tweens.h"

namespace TweenTests {

// The owner of tweens whose test is about the tween itself, not its owner: it
// lives as long as the test program.
inline const Engine::Lifetime& TestOwner() {
    static const Engine::Lifetime owner;
    return owner;
}

// A linear tween of `value` to `end`, through the plain getter/setter shortcut.
inline Engine::Tween Linear(float& value, float end, float duration) {
    return Engine::Tweens::To(
               TestOwner(), [&value] { return value; }, [&value](const float& v) { value = v; }, end,
               duration)
        .SetEase(Engine::Ease::Linear);
}

}  // namespace TweenTests
