/*
 * Checks VOLLEY_ASSERT itself: the text it dies with, and that a condition that holds is evaluated
 * once and lets execution continue. The fixture skips these tests where asserts are off.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include "engine/core/AssertDeathTest.h"
#include "engine/core/NumberText.h"

namespace {

using AssertTesting::AssertDeathTest;

}  // namespace

TEST_F(AssertDeathTest, AFailureNamesTheLineTheConditionAndTheMessage) {
    // The pattern is a regular expression, hence the escaped dot and plus; the line number may be
    // any digits.
    EXPECT_DEATH(VOLLEY_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3\n  arithmetic is broken");
}

TEST_F(AssertDeathTest, AHoldingConditionIsEvaluatedOnceAndGoesOn) {
    int evaluated = 0;
    VOLLEY_ASSERT(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}

// A real misuse in the core: more decimals at least than at most.
TEST_F(AssertDeathTest, NumberTextAskedForMoreMinimumThanMaximumDecimals) {
    EXPECT_DEATH(Engine::NumberText::Fixed(1.5f, 3, 1), "assertion failed: .*minDecimals <= maxDecimals");
}
