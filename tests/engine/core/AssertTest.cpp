#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include "engine/core/AssertDeathTest.h"
#include "engine/core/Current.h"

namespace {

using AssertTesting::AssertDeathTest;

struct Clock : Engine::ScopedCurrent<Clock> {};

}  // namespace

TEST_F(AssertDeathTest, AFailureNamesTheLineTheConditionAndTheMessage) {
    EXPECT_DEATH(VOLLEY_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3\n  arithmetic is broken");
}

TEST_F(AssertDeathTest, AHoldingConditionIsEvaluatedOnceAndGoesOn) {
    int evaluated = 0;
    VOLLEY_ASSERT(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}

TEST_F(AssertDeathTest, ACurrentInstanceAskedForBeforeOneExists) {
    EXPECT_DEATH(Clock::Current(), "no current instance");
}
