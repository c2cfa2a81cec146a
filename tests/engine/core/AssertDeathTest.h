#pragma once
// Base of the death tests for VOLLEY_ASSERT's misuses: skipped where asserts
// are off (release). Each death runs in a fresh child process.
#include <gtest/gtest.h>

namespace AssertTesting {

class AssertDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "asserts are off in this build";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace AssertTesting
