// Runs the real program the way a player's machine or CI does.
#include "VolleyRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using VolleyRun::ReadLines;
using VolleyRun::RunResult;
using VolleyRun::RunVolley;
namespace fs = std::filesystem;

// Brings in ScratchRun's folder, `_dir` and `Files()` under a suite name of its own, so each test
// here starts in its own folder.
class HeadlessRun : public VolleyRun::ScratchRun {};

}  // namespace

TEST_F(HeadlessRun, PlaysLevelsAndRecordsProgressAndAnalytics) {
    // Levels follow each other only when someone closes the win screen.
    RunResult run = RunVolley("--headless --autoplay --frames 2400 --seed 3 " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;

    // ReadLines parses every line strictly, so a malformed line throws and fails the test, while a
    // missing file reads as no events and is caught by the size check.
    auto events = ReadLines(_dir / "analytics.jsonl");
    // One finished level is three events (Start, duration, end), so a fourth means play went on
    // past a result. It is an ASSERT because the lines below index into the list.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0]["kind"], "progression");
    EXPECT_EQ(events[0]["status"], "Start");
    EXPECT_EQ(events[0]["name"], "Level 0");
    EXPECT_EQ(events[0]["score"], 0);

    const int won = VolleyRun::CheckLevelEvents(events);

    nlohmann::json prefs = nlohmann::json::parse(std::ifstream(_dir / "prefs.json"));
    // A win is saved when its result is closed: a run cut off while the last
    // result is on screen has not saved that one yet.
    const bool lastResultOpen = events.back()["status"] == "Complete";
    // Three wins with the last event a Complete expect 2 here; if another Start had followed that
    // third win, they expect 3.
    EXPECT_EQ(prefs["LEVELINDEX"], won - (lastResultOpen ? 1 : 0));
    // Loading never writes: only what the game wrote is in the file.
    EXPECT_FALSE(prefs.contains("LEVELSCATALOGINDEX"));
    // A run of losses alone would satisfy the event checks without ever advancing the level.
    EXPECT_GT(won, 0);
}

TEST_F(HeadlessRun, SameSeedGivesTheSameRun) {
    RunResult firstRun = RunVolley("--headless --autoplay --frames 1200 --seed 11 " + Files());
    ASSERT_EQ(firstRun.Status, 0) << firstRun.Output;
    auto first = ReadLines(_dir / "analytics.jsonl");
    // Both files must go before the second run: stored progress would make it start at a later
    // level, and old events left in the log would be read together with the new ones.
    fs::remove(_dir / "analytics.jsonl");
    fs::remove(_dir / "prefs.json");
    ASSERT_EQ(RunVolley("--headless --autoplay --frames 1200 --seed 11 " + Files()).Status, 0);
    auto second = ReadLines(_dir / "analytics.jsonl");
    // The loop indexes `second` by the length of `first`, so unequal lengths have to stop the test
    // here.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // value() supplies a default for events that carry no status, such as the duration events.
        // Times and measured durations are not compared, so the promise tested is the same
        // sequence of levels and outcomes.
        EXPECT_EQ(first[i].value("status", ""), second[i].value("status", "")) << i;
        EXPECT_EQ(first[i]["name"], second[i]["name"]) << i;
    }
}

TEST_F(HeadlessRun, ResumesFromStoredProgress) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program is started.
    std::ofstream(_dir / "prefs.json") << R"({"LEVELINDEX": 5, "MONEY": 30, "LEVELSCATALOGINDEX": 0})";
    ASSERT_EQ(RunVolley("--headless --frames 1 " + Files()).Status, 0);
    auto events = ReadLines(_dir / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["name"], "Level 5");
}

TEST_F(HeadlessRun, UnreadablePreferencesAreKeptAsideAndTheRunSucceeds) {
    std::ofstream(_dir / "prefs.json") << "{ not json";
    RunResult run = RunVolley("--headless --frames 120 " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;
    // Output holds standard error too, so the message naming the file may come on either stream.
    EXPECT_NE(run.Output.find("prefs.json"), std::string::npos) << run.Output;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 is a "starts with" test. The kept copy may have any suffix, but
        // the plain name is left out because the run may write a new file there.
        if (name != "prefs.json" && name.rfind("prefs.json", 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream content;
            content << in.rdbuf();
            keptAside = content.str() == "{ not json";
        }
    }
    EXPECT_TRUE(keptAside);
    auto events = ReadLines(_dir / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["name"], "Level 0");  // the defaults were used
}

TEST(CommandLine, UnknownFlagIsAUsageErrorNamingTheFlag) {
    RunResult run = RunVolley("--bogus");
    // Status 2 is for a wrong command line; validate reports broken content with 1, so scripts can
    // tell the two apart.
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Output.find("--bogus"), std::string::npos) << run.Output;
}

TEST(CommandLine, HelpListsTheOptions) {
    RunResult run = RunVolley("--help");
    EXPECT_EQ(run.Status, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--prefs", "--analytics"}) {
        EXPECT_NE(run.Output.find(flag), std::string::npos) << flag;
    }
}

TEST(Validate, ShippedContentIsCleanAndListsWhatWasChecked) {
    RunResult run = RunVolley("validate");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("units/rifleman.json (template Rifleman)"), std::string::npos) << run.Output;
    // The leading space matters: "10 errors" contains "0 errors" but not " 0 errors".
    EXPECT_NE(run.Output.find(" 0 errors"), std::string::npos) << run.Output;
}

// Each file is broken in one way: JSON cut short, a root without a name, a component without
// `_config`, and a `_config` naming a file that is not there. Checking all four in one run also
// shows that validate goes on after the first error.
TEST_F(HeadlessRun, ValidateNamesTheFileAndFieldOfEveryBrokenFile) {
    fs::path content = _dir / "content";
    fs::create_directories(content / "units");
    std::ofstream(content / "broken.json") << "{ \"type\": ";
    std::ofstream(content / "units" / "nameless.json")
        << R"({"template": "Nameless", "root": {"components": []}})";
    std::ofstream(content / "units" / "unarmed.json")
        << R"({"template": "Unarmed", "root": {"name": "Unarmed", "components": [{"type": "InfantryUnit"}]}})";
    std::ofstream(content / "units" / "lost.json")
        << R"({"template": "Lost", "root": {"name": "Lost", "components": [{"type": "InfantryUnit", "_config": "configs/none.json"}]}})";
    RunResult run = RunVolley("validate " + content.string());
    EXPECT_EQ(run.Status, 1) << run.Output;
    // Paths are expected relative to the content folder, followed by the JSON pointer of the
    // field. The file that does not parse has no field to point at, so only its name is matched.
    for (const char* expected : {"volley: error: broken.json:", "units/nameless.json: /root/name:",
                                 "units/unarmed.json: /root/components/0/_config:",
                                 "units/lost.json: /root/components/0/_config:"}) {
        EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
    }
}
