#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Mutation {
namespace {

ChildResult Shell(const std::string& script, double timeout = 5.0) {
    ChildLimits limits;
    limits.TimeoutSeconds = timeout;
    return RunChild({"/bin/sh", "-c", script}, {"MUTATION_TEST=seen"}, limits);
}

TEST(ChildProcessTest, CapturesBothStreamsTheExitCodeAndTheGivenEnvironment) {
    ChildResult result = Shell("echo out; echo err >&2; echo $MUTATION_TEST; exit 3");
    EXPECT_EQ(result.How, ChildResult::End::Exited);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Output, "out\nerr\nseen\n");
}

TEST(ChildProcessTest, ReportsTheSignalThatEndedTheProgram) {
    ChildResult result = Shell("kill -SEGV $$");
    EXPECT_EQ(result.How, ChildResult::End::Signalled);
    EXPECT_EQ(result.Signal, SIGSEGV);
}

// A program that runs on after closing its output is as stuck as one that
// keeps it open; either way it and what it started are killed at the bound.
TEST(ChildProcessTest, KillsAProgramAndItsChildrenAtTheBound) {
    for (const char* script : {"sleep 30 & wait", "exec >&- 2>&-; sleep 30"}) {
        ChildResult result = Shell(script, 0.3);
        EXPECT_EQ(result.How, ChildResult::End::TimedOut) << script;
        EXPECT_LT(result.Seconds, 5.0) << script;
    }
}

TEST(ChildProcessTest, AProgramThatCannotStartIsNotTakenForAnExit) {
    ChildLimits limits;
    ChildResult result = RunChild({"/nonexistent/volley"}, {}, limits);
    EXPECT_EQ(result.How, ChildResult::End::NotStarted);
}

}  // namespace
}  // namespace Mutation
