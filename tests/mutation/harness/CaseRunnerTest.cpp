#include "CaseRunner.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Mutation {
namespace {

using Kind = RunVerdict::Kind;

ChildResult Exited(int code, const std::string& output) {
    ChildResult result;
    result.How = ChildResult::End::Exited;
    result.ExitCode = code;
    result.Output = output;
    return result;
}

struct JudgeCase {
    const char* Name;
    ChildResult Result;
    Kind Expected;
};

TEST(CaseRunnerTest, JudgesHowTheProgramMetTheDamagedFile) {
    ChildResult signalled;
    signalled.How = ChildResult::End::Signalled;
    signalled.Signal = SIGABRT;
    ChildResult timedOut;
    timedOut.How = ChildResult::End::TimedOut;
    const std::vector<JudgeCase> cases = {
        {"played", Exited(0, "level 1 (index 0): won after 1 strike, 4.0 s game time\n"), Kind::Clean},
        {"error naming the file", Exited(1, "volley: error: units/tank.json: /root/scale: not finite\n"),
         Kind::NamedError},
        {"error naming a file that uses it",
         Exited(1, "volley: error: levels/field.json: /root/children/2: 'Enemy/T0' has no unit\n"),
         Kind::NamedError},
        {"error naming an unrelated file", Exited(1, "volley: error: props/crate.json: /root: odd\n"),
         Kind::UnnamedError},
        {"error naming no file", Exited(1, "volley: error: unordered_map::at\n"), Kind::UnnamedError},
        {"a template's name instead of its file",
         Exited(1, "volley: error: Tank: the level template has no Level component on its root\n"),
         Kind::UnnamedError},
        {"one of several errors naming nothing",
         Exited(
             1,
             "volley: error: units/tank.json: /root: bad\nvolley: error: type bound twice: N6Volley4TankE\n"),
         Kind::UnnamedError},
        {"exit 1 saying nothing", Exited(1, "FAILED  units/tank.json\n"), Kind::UnnamedError},
        {"usage error", Exited(2, "volley: usage error: --frames\n"), Kind::Crash},
        {"sanitizer's own exit code",
         Exited(86, "==7==ERROR: AddressSanitizer: stack-overflow on address 0x1\n"), Kind::Crash},
        {"sanitizer report behind a clean exit",
         Exited(0, "src/units/UnitsSquad.cpp:40:12: runtime error: signed integer overflow\n"), Kind::Crash},
        {"signal", signalled, Kind::Crash},
        {"no end", timedOut, Kind::Hang},
    };
    for (const JudgeCase& test : cases) {
        RunVerdict verdict = CaseRunner::Judge(test.Result, "units/tank.json", {"levels/field.json"}, 5.0);
        EXPECT_EQ(verdict.What, test.Expected) << test.Name << ": " << verdict.Summary;
    }
}

TEST(CaseRunnerTest, AFailingRunOfEitherProgramFailsTheCase) {
    CaseResult result;
    result.Validate.What = Kind::NamedError;
    result.Game.What = Kind::Clean;
    EXPECT_FALSE(result.Failed());
    result.Game.What = Kind::Hang;
    EXPECT_TRUE(result.Failed());
    result.Game.What = Kind::NamedError;
    result.Validate.What = Kind::UnnamedError;
    EXPECT_TRUE(result.Failed());
}

}  // namespace
}  // namespace Mutation
