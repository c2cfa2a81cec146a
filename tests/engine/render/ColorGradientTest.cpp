/*
 * Checks that a colour gradient blends linearly between neighbouring keys, holds the end colours
 * outside them, and behaves at its limits of no keys and too many keys.
 */
#include "engine/render/ColorGradient.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color;
using Engine::ColorGradient;

struct GradientCase {
    float T;
    Color Expected;
};

class ColorGradientTest : public ::testing::TestWithParam<GradientCase> {
protected:
    // Keys given out of order on purpose.
    ColorGradient fire{{1.0f, Color{0.0f, 0.0f, 0.0f, 0.0f}},
                       {0.2f, Color{1.0f, 1.0f, 0.0f, 1.0f}},
                       {0.6f, Color{1.0f, 0.0f, 0.0f, 1.0f}}};
};

TEST_P(ColorGradientTest, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    Color actual = fire.Evaluate(GetParam().T);
    EXPECT_NEAR(actual.R, GetParam().Expected.R, 1e-5f);
    EXPECT_NEAR(actual.G, GetParam().Expected.G, 1e-5f);
    EXPECT_NEAR(actual.B, GetParam().Expected.B, 1e-5f);
    EXPECT_NEAR(actual.A, GetParam().Expected.A, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Times, ColorGradientTest,
                         ::testing::Values(GradientCase{-1.0f, {1.0f, 1.0f, 0.0f, 1.0f}},
                                           GradientCase{0.0f, {1.0f, 1.0f, 0.0f, 1.0f}},
                                           GradientCase{0.2f, {1.0f, 1.0f, 0.0f, 1.0f}},
                                           GradientCase{0.4f, {1.0f, 0.5f, 0.0f, 1.0f}},
                                           GradientCase{0.8f, {0.5f, 0.0f, 0.0f, 0.5f}},
                                           GradientCase{2.0f, {0.0f, 0.0f, 0.0f, 0.0f}}));

TEST(ColorGradientLimitsTest, EmptyIsWhiteAndExtraKeysAreDropped) {
    ColorGradient empty;
    EXPECT_EQ(empty.Evaluate(0.5f), Color::White());

    ColorGradient full;
    // Offers two keys more than fit, each with its own grey, so the result shows which ones were
    // kept.
    for (int i = 0; i < ColorGradient::MaxKeys + 2; ++i) {
        full.AddKey(static_cast<float>(i), Color::Grey(static_cast<float>(i) / 10.0f));
    }
    EXPECT_EQ(full.KeyCount(), ColorGradient::MaxKeys);
    // Time 100 is past every key, so the last kept one answers. It must be number MaxKeys - 1:
    // later keys are ignored and do not replace earlier ones.
    EXPECT_EQ(full.Evaluate(100.0f), Color::Grey((ColorGradient::MaxKeys - 1) / 10.0f));
}

}  // namespace
