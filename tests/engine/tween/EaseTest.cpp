/*
 * Checks the easing curves behind EaseValue in two ways. A table pairs a curve and an input with
 * the output expected there, and a loop over the enum checks that each curve it visits gives 0 at
 * the start and 1 at the end. Neither test needs a fixture, so a new sample point is just one more
 * row in the table.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using Engine::Ease;

struct EaseCase {
    Ease Curve;
    float T;
    float Expected;
};

// Expected values worked by hand from the Penner equations (Back overshoot 1.70158).
const EaseCase Cases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.8f, 1.04645056f},
    // One point in each of the four bounce arcs.
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InBounce, 0.5f, 0.234375f},
};

TEST(EaseTest, MatchesTheEquationsAtSamplePoints) {
    for (const EaseCase& c : Cases) {
        EXPECT_NEAR(Engine::EaseValue(c.Curve, c.T), c.Expected, 1e-5f)
            << "ease " << static_cast<int>(c.Curve) << " at t = " << c.T;
    }
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // The loop steps through the underlying integers, so it reaches a curve only if its value lies
    // from Linear to OutBounce, and it needs that range to have no gaps.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::OutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Engine::EaseValue(ease, 0.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Engine::EaseValue(ease, 1.0f), 1.0f, 1e-6f) << "ease " << i;
    }
}

}  // namespace
