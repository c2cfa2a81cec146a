/*
 * Checks a startup trace that writes one line per mark, giving wall-clock and processor
 * milliseconds. Times count from the start of the process, not of the trace. Without a stream it
 * is disabled and marks are harmless.
 */
#include "engine/app/StartupTrace.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace Engine;

TEST(StartupTrace, MarksTheTimeSinceTheProcessStartedAndTheWorkDone) {
    std::ostringstream out;
    StartupTrace trace(out);
    trace.Mark("window open");
    trace.Mark("first present");
    const std::regex line(
        R"(volley: startup: (window open|first present) ([0-9]+\.[0-9]) ms \(cpu [0-9]+\.[0-9] ms\))");
    std::istringstream lines(out.str());
    std::string text;
    double last = 0.0;
    int count = 0;
    for (std::smatch match; std::getline(lines, text); ++count) {
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        const double milliseconds = std::stod(match[2]);
        // The process started before the test's first line ran: never zero.
        EXPECT_GT(milliseconds, 0.0);
        // Equality is allowed because two quick marks can print the same tenth of a millisecond.
        EXPECT_GE(milliseconds, last);
        last = milliseconds;
    }
    EXPECT_EQ(count, 2);
    EXPECT_GE(trace.Elapsed(), last);
}

TEST(StartupTrace, OffWritesNothing) {
    StartupTrace trace;
    EXPECT_FALSE(trace.Enabled());
    trace.Mark("first present");
    EXPECT_GT(trace.Elapsed(), 0.0) << "the clock still reads";
}
