/*
 * Checks that asking for an element where there is none ends the process with a telling assertion
 * message.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/core/AssertDeathTest.h"
#include "units/ArrayExtensions.h"
#include "units/StaticPointsUnitsFormation.h"

using AssertTesting::AssertDeathTest;

TEST_F(AssertDeathTest, AFixedPointsFormationWithoutPoints) {
    Volley::StaticPointsUnitsFormation formation;
    // Asking for zero slots is allowed even without points; the assertion fires once at least one
    // slot is wanted.
    EXPECT_TRUE(formation.EvaluatePoints(0).empty());
    EXPECT_DEATH(formation.EvaluatePoints(1), "needs at least one point");
}

TEST_F(AssertDeathTest, ARandomElementOfNothing) {
    std::vector<int> none;
    EXPECT_DEATH(Volley::ArrayExtensions::RandomElement(std::span<const int>(none)), "at least one element");
}
