#pragma once
// Easing curves: the standard Penner equations over normalised time. Input t
// runs 0..1 and every curve gives 0 at t = 0 and 1 at t = 1; Back curves
// overshoot outside 0..1 in between.
namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
};

// The eased value of `t`, which is expected in 0..1.
float EaseValue(Ease ease, float t);

}  // namespace Engine
