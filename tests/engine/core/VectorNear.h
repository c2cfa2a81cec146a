#pragma once
#include <gtest/gtest.h>

#include "engine/core/Math.h"

// Component-wise comparison with one tolerance, for hand-computed positions.
inline void ExpectVectorNear(const Engine::Vector3& actual, const Engine::Vector3& expected,
                             float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
