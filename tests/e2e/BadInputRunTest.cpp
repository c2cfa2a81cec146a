// What the program does with paths, stored values and numbers it cannot use:
// a clear message and a refusal, never a moved folder, a lost value or a run
// that nobody sees.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VolleyRun.h"

namespace {

namespace fs = std::filesystem;

using VolleyRun::ReadLines;
using VolleyRun::RunResult;
using VolleyRun::RunVolley;
using VolleyRun::RunVolleyWith;

class BadInputRun : public VolleyRun::ScratchRun {
protected:
    // A folder with a file in it, standing where a file of ours should be.
    fs::path FolderWithAFile(const fs::path& path) const {
        // Also creates the parents, which the cases for the default locations need, such as
        // data/volley.
        fs::create_directories(path);
        // Gives the folder something to lose: if it were moved or replaced, this file's path would
        // drop out of Listing.
        std::ofstream(path / "keep.txt") << "mine";
        return path;
    }

    // Everything under the scratch folder, as relative paths.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(_dir)) {
            names.push_back(fs::relative(entry.path(), _dir).string());
        }
        // Directory iteration has no fixed order, so two listings can be compared only once
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Single quotes keep a path with a space, such as "prefs dir", together as one argument. The path
// must not hold a single quote itself.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

TEST_F(BadInputRun, AFolderGivenForAFileOfOursIsRefusedAndLeftUntouched) {
    const fs::path prefs = _dir / "p.json";
    const fs::path analytics = _dir / "a.jsonl";
    struct Case {
        const char* Name;
        std::string Environment;
        std::string Arguments;
        fs::path Folder;
    };
    // Each case puts a folder in the place of one file and gives a usable path for the other, so
    // just one thing can be refused. The last two leave out the flag and steer the default
    // location through an XDG variable.
    const Case cases[] = {
        {"--prefs", "", "--prefs " + Quoted(_dir / "prefs dir") + " --analytics " + Quoted(analytics),
         _dir / "prefs dir"},
        {"--analytics", "", "--prefs " + Quoted(prefs) + " --analytics " + Quoted(_dir / "events"),
         _dir / "events"},
        {"default prefs", "XDG_DATA_HOME=" + Quoted(_dir / "data"), "--analytics " + Quoted(analytics),
         _dir / "data" / "volley" / "prefs.json"},
        {"default analytics", "XDG_STATE_HOME=" + Quoted(_dir / "state"), "--prefs " + Quoted(prefs),
         _dir / "state" / "volley" / "analytics.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FolderWithAFile(c.Folder);
        // Taken after the folder is made, so any difference later is the program's doing.
        const std::vector<std::string> before = Listing();
        // The frame limit ends the run soon even if the folder were wrongly accepted.
        RunResult run = RunVolleyWith(c.Environment, "--headless --frames 5 " + c.Arguments);
        EXPECT_EQ(run.Status, 1) << run.Output;
        EXPECT_NE(run.Output.find("volley: error: " + c.Folder.string() + ": is a directory"),
                  std::string::npos)
            << run.Output;
        EXPECT_EQ(Listing(), before) << "nothing moved, nothing written";
        // Clears the way for the next case, whose listing then starts without this folder.
        fs::remove_all(c.Folder);
    }
}

TEST_F(BadInputRun, StoredValuesOutOfRangeAreClampedOrRefusedNamingTheKeyAndTheirNeighboursStay) {
    struct Case {
        const char* Stored;
        const char* Level;    // the first analytics event's name
        const char* Warning;  // empty: none
    };
    // A number outside the range goes to the nearer end, so -4 gives 0 and 99999999999 gives
    // 2147483647. Text and fractions have no nearer end and give 0: 3.7 is not rounded or cut to
    // 3.
    const Case cases[] = {
        {"2147483647", "Level 2147483647", ""},
        {"-4", "Level 0", "LEVELINDEX: -4 is out of range (0 to 2147483647); using 0"},
        {"\"seven\"", "Level 0", "LEVELINDEX: \"seven\" is not an integer; using 0"},
        {"3.7", "Level 0", "LEVELINDEX: 3.7 is not an integer; using 0"},
        {"99999999999", "Level 2147483647",
         "LEVELINDEX: 99999999999 is out of range (0 to 2147483647); using 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        const std::string stored = std::string(R"({"LEVELINDEX": )") + c.Stored +
                                   R"(, "MONEY": 30, "LEVELSCATALOGINDEX": 0, "OTHER": "x"})";
        std::ofstream(_dir / "prefs.json") << stored;
        // The events of the case before must go, so that events[0] below belongs to this run.
        fs::remove(_dir / "analytics.jsonl");
        RunResult run = RunVolley("--headless --frames 1 " + Files());
        ASSERT_EQ(run.Status, 0) << run.Output;
        auto events = ReadLines(_dir / "analytics.jsonl");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0]["name"], c.Level);
        // The largest index is itself valid, so for that case no warning of any kind may appear.
        if (*c.Warning == '\0') {
            EXPECT_EQ(run.Output.find("warning"), std::string::npos) << run.Output;
        } else {
            EXPECT_NE(run.Output.find((_dir / "prefs.json").string() + ": " + c.Warning), std::string::npos)
                << run.Output;
        }
        std::ifstream in(_dir / "prefs.json");
        std::stringstream now;
        now << in.rdbuf();
        // Compares the text and not the parsed values, so even rewriting the file with other
        // spacing would fail.
        EXPECT_EQ(now.str(), stored) << "loading never writes, and the file is not thrown away";
    }
}

TEST_F(BadInputRun, AWinWithABadStoredIndexSavesTheNextIndexAndKeepsTheOtherKeys) {
    std::ofstream(_dir / "prefs.json") << R"({"LEVELINDEX": "seven", "MONEY": 30, "OTHER": "x"})";
    RunResult run = RunVolley("--headless --autoplay --levels 1 --seed 3 " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;
    nlohmann::json prefs = nlohmann::json::parse(std::ifstream(_dir / "prefs.json"));
    // The outcome is read from the output instead of being assumed. The unusable "seven" counts as
    // index 0, so a win must store 1, and without one 0 is expected.
    const bool won = run.Output.find("): won after") != std::string::npos;
    EXPECT_EQ(prefs["LEVELINDEX"], won ? 1 : 0) << run.Output;
    EXPECT_EQ(prefs["MONEY"], 30);
    EXPECT_EQ(prefs["OTHER"], "x");
}

TEST_F(BadInputRun, AWinAtTheLargestIndexKeepsItAndTheLevelLineCountsOnWithoutWrapping) {
    std::ofstream(_dir / "prefs.json") << R"({"LEVELINDEX": 2147483647})";
    RunResult run = RunVolley("--headless --autoplay --levels 1 --seed 3 " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;
    // The printed level is the index plus one. 2147483647 + 1 does not fit a 32-bit signed integer
    // and would come out negative if the sum were done in one.
    EXPECT_NE(run.Output.find("level 2147483648 (index 2147483647): "), std::string::npos) << run.Output;
    nlohmann::json prefs = nlohmann::json::parse(std::ifstream(_dir / "prefs.json"));
    // There is no larger index to move on to, so the stored value stays.
    EXPECT_EQ(prefs["LEVELINDEX"], 2147483647);
}

TEST_F(BadInputRun, NumbersOutOfRangeAreUsageErrorsNamingTheFlagAndItsRange) {
    struct Case {
        const char* Arguments;
        const char* Message;
    };
    // Several values sit one step past a limit: 18446744073709551616 is 2^64, one more than the
    // largest seed, and 2147483648 is one more than the largest number of levels.
    const Case cases[] = {
        {"--seed -1", "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616",
         "--seed: 18446744073709551616 is not a whole number from 0 to 18446744073709551615"},
        {"--seed 1.5", "--seed: 1.5 is not a whole number from 0 to 18446744073709551615"},
        {"--frames 99999999999999999999",
         "--frames: 99999999999999999999 is not a whole number from 0 to 9223372036854775807"},
        {"--frames -1", "--frames: -1 is not a whole number from 0 to 9223372036854775807"},
        {"--frames ten", "--frames: ten is not a whole number from 0 to 9223372036854775807"},
        {"--levels 0", "--levels: 0 is not a whole number from 1 to 2147483647"},
        {"--levels 2147483648", "--levels: 2147483648 is not a whole number from 1 to 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        RunResult run = RunVolley(std::string("--headless ") + c.Arguments + " " + Files());
        // Status 2 marks a mistake on the command line, as opposed to 1 for content or files that
        // cannot be used.
        EXPECT_EQ(run.Status, 2) << run.Output;
        EXPECT_NE(run.Output.find(std::string("volley: usage error: ") + c.Message), std::string::npos)
            << run.Output;
        // The largest double begins with these digits, so they would show up if a range were
        // printed from a double's limits.
        EXPECT_EQ(run.Output.find("1797693"), std::string::npos)
            << "no double's limit in full: " << run.Output;
    }
}

TEST_F(BadInputRun, AWindowWithoutADisplayIsRefusedAtOncePointingToHeadless) {
    RunResult run = RunVolleyWith("-u DISPLAY -u WAYLAND_DISPLAY", "--frames 600 " + Files(), 60);
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(
        run.Output.find("volley: error: no display found; run with --headless (add --autoplay to watch the "
                        "built-in player)"),
        std::string::npos)
        << run.Output;
    // The refusal has to come before the preferences or analytics file is created.
    EXPECT_TRUE(fs::is_empty(_dir)) << "nothing written";
}

TEST_F(BadInputRun, AWindowWhoseDisplayDoesNotAnswerIsRefusedToo) {
    // A display number no server of ours uses: SDL would fall back to an unseen window.
    RunResult run = RunVolleyWith("-u WAYLAND_DISPLAY DISPLAY=:6999", "--frames 600 " + Files(), 60);
    // DISPLAY is set here, so looking at whether the variable exists is not enough; the program
    // has to find out that nothing answers.
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("volley: error: no display found"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("--headless"), std::string::npos) << run.Output;
}
