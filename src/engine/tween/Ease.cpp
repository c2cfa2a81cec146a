/*
 * Maps normalised progress to eased progress: one switch picks a closed-form curve and evaluates
 * it with no state kept between calls. Input is not clamped here. The bounce curves share one
 * helper, InBounce being OutBounce mirrored in both time and value.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float HalfPi = std::numbers::pi_v<float> / 2.0f;
// The Back curves' overshoot: about 10 % past the end.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas that meet at 1. Scale is Span squared, so the first ends at 7.5625 × (1 / 2.75)²
// = 1; the second runs ±0.5 / 2.75 about its low point, giving 0.25 + 0.75 = 1 at both edges.
float OutBounce(float t) {
    constexpr float Scale = 7.5625f;
    constexpr float Span = 2.75f;
    if (t < 1.0f / Span) {
        return Scale * t * t;
    }
    if (t < 2.0f / Span) {
        t -= 1.5f / Span;
        return Scale * t * t + 0.75f;
    }
    if (t < 2.5f / Span) {
        t -= 2.25f / Span;
        return Scale * t * t + 0.9375f;
    }
    t -= 2.625f / Span;
    return Scale * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(2.0f * HalfPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            if (t < 0.5f) {
                return 2.0f * t * t;
            }
            t = 2.0f * t - 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            if (t < 0.5f) {
                return 4.0f * t * t * t;
            }
            // Shifts the second half to -1..0; at t = 0.5 this gives 0.5 × -1 + 1 = 0.5, where the
            // first half stops.
            t = 2.0f * t - 2.0f;
            return 0.5f * t * t * t + 1.0f;
        case Ease::InBack:
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((BackOvershoot + 1.0f) * t + BackOvershoot) + 1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value that is no enumerator, which then plays as linear.
    return t;
}

}  // namespace Engine
