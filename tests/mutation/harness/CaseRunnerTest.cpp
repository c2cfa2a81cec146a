/*
 * Checks how a run of the program is judged, how two verdicts combine into one case, and what the
 * runner does to the content folder around a case. The first two tests work on hand-made results
 * and start no process. The last one writes a small content tree into a scratch folder and lets a
 * shell script take the program's place, so that the output of each run shows which level files
 * were visible. One runner serves all of its cases in turn, so a file that is not put back shows
 * up as a failure.
 */
#include "CaseRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "ContentGraph.h"
#include "ScratchFolder.h"

namespace Mutation {
namespace {

using Kind = RunVerdict::Kind;

// Builds the result of a program that ended by itself; the signal and timeout cases are filled in
// by hand in the test.
ChildResult Exited(int code, const std::string& output) {
    ChildResult result;
    result.How = ChildResult::End::Exited;
    result.ExitCode = code;
    result.Output = output;
    return result;
}

// One row of the table: how the child ended and the kind of verdict it must get. The name appears
// in the message when the row fails.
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
    // With exit status 1, each error line has to name the damaged file or one that refers to it:
    // two errors of which one names neither make the whole run unnamed, and so does a file name
    // without any error line. Other nonzero statuses count as crashes, among them 86, the exit
    // code main sets for AddressSanitizer. A sanitizer report outweighs even exit status 0.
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
        // All rows are judged as if units/tank.json had been damaged and levels/field.json used
        // it, which is why an error about props/crate.json counts as unnamed.
        RunVerdict verdict = CaseRunner::Judge(test.Result, "units/tank.json", {"levels/field.json"}, 5.0);
        EXPECT_EQ(verdict.What, test.Expected) << test.Name << ": " << verdict.Summary;
    }
}

// Validate refusing a file that the game plays is no failure. After that each side fails in turn
// while the other holds a passing verdict, so neither can hide the other's.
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

// A file that cannot be opened reads as an empty string. None of the texts in SmallContent is
// empty, so a missing file fails the comparison as well.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Three levels in one catalogue; only the first uses the tank, and a
// second catalogue lists the third level again.
const std::map<std::string, std::string> SmallContent = {
    {"levels/catalogs.json",
     R"({"type": "LevelsCatalogsCatalog", "_catalogs": ["levels/main.json", "levels/extra.json"]})"},
    {"levels/main.json",
     R"({"type": "LevelsCatalog", "_levels": ["levels/a.json", "levels/b.json", "levels/c.json"]})"},
    {"levels/extra.json", R"({"type": "LevelsCatalog", "_levels": ["levels/c.json"]})"},
    {"levels/a.json",
     R"({"template": "A", "root": {"name": "A", "children": [{"instance": "units/tank.json"}]}})"},
    {"levels/b.json", R"({"template": "B", "root": {"name": "B"}})"},
    {"levels/c.json", R"({"template": "C", "root": {"name": "C"}})"},
    {"units/tank.json", R"({"template": "Tank", "root": {"name": "Tank"}})"},
};

// The expected text is a plain listing of the levels folder: sorted names, one per line,
// catalogues included.
struct SetAsideCase {
    const char* Name;
    ContentMutation Mutation;
    const char* LevelsSeen;  // what both programs find in levels/
};

TEST(CaseRunnerTest, BothProgramsSeeOnlyTheLevelsTheCaseCanReachAndEveryFileComesBack) {
    Testing::ScratchFolder work("case-runner-test");
    for (const auto& [file, text] : SmallContent) {
        std::filesystem::create_directories((work.Path() / "content" / file).parent_path());
        std::ofstream(work.Path() / "content" / file, std::ios::binary) << text;
    }
    // A stand-in for the program: lists the levels of the folder it is given.
    const std::filesystem::path program = work.Path() / "list-levels";
    // The script goes through all its arguments and lists each one that is a folder, so it need
    // not know where the content path stands in the command line. The final exit 0 keeps a last
    // argument that is no folder from turning into a failing status. The unnamed stream closes at
    // the end of the statement, before the script is run.
    std::ofstream(program) << "#!/bin/sh\nfor arg; do [ -d \"$arg\" ] && ls \"$arg/levels\"; done\nexit 0\n";
    // A file written through a stream is not executable by itself.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    RunSettings settings;
    settings.Program = program;
    const ContentGraph graph(SmallContent);
    const CaseRunner runner(work.Path(), settings, graph.CatalogueOnlyLevels());

    // The first row keeps a.json, the only level that uses the tank, and sets b.json and c.json
    // aside. When the damaged tank names levels/c.json, that level has to stay too, or the
    // reference would lead nowhere. The damaged catalogue no longer lists b.json, so only that one
    // goes.
    const SetAsideCase cases[] = {
        {"a unit only the first level uses",
         {"units/tank.json", "bad name", "/root/name", "", false,
          R"({"template": "Tank", "root": {"name": ""}})"},
         "a.json\ncatalogs.json\nextra.json\nmain.json\n"},
        {"the second level itself",
         {"levels/b.json", "empty value", "/root/name", "", false,
          R"({"template": "B", "root": {"name": ""}})"},
         "b.json\ncatalogs.json\nextra.json\nmain.json\n"},
        {"a unit whose damage names a level",
         {"units/tank.json", "cyclic reference", "/root/children", "", false,
          R"({"template": "Tank", "root": {"name": "Tank", "children": [{"instance": "levels/c.json"}]}})"},
         "a.json\nc.json\ncatalogs.json\nextra.json\nmain.json\n"},
        {"a catalogue, checked whole, keeps what it still names",
         {"levels/main.json", "deleted element", "/_levels/1", "", false,
          R"({"type": "LevelsCatalog", "_levels": ["levels/a.json", "levels/c.json"]})"},
         "a.json\nc.json\ncatalogs.json\nextra.json\nmain.json\n"},
        {"a removed unit",
         {"units/tank.json", "file removed", "", "", true, ""},
         "a.json\ncatalogs.json\nextra.json\nmain.json\n"},
    };
    for (const SetAsideCase& test : cases) {
        const int level = graph.LevelUsing(test.Mutation.File);
        const CaseResult result = runner.Run(test.Mutation, SmallContent.at(test.Mutation.File),
                                             graph.Referrers(test.Mutation.File), level);
        EXPECT_EQ(result.Validate.Output, test.LevelsSeen) << test.Name;
        EXPECT_EQ(result.Game.Output, test.LevelsSeen) << test.Name;
        // Every file is compared, not just the damaged one, because the levels set aside have to
        // return unchanged too.
        for (const auto& [file, text] : SmallContent) {
            EXPECT_EQ(Read(work.Path() / "content" / file), text) << test.Name << ": " << file;
        }
    }
}

}  // namespace
}  // namespace Mutation
