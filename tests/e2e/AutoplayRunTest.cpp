// The built-in player plays whole levels headless, through the real input path.
#include <regex>
#include <sstream>

#include "VolleyRun.h"

namespace {

namespace fs = std::filesystem;

using VolleyRun::ReadLines;
using VolleyRun::RunResult;
using VolleyRun::RunVolley;

class AutoplayRun : public VolleyRun::ScratchRun {};

// One line of the program's output, as LevelLines reads it.
struct LevelLine {
    int Level = 0;
    int Index = 0;
    bool Won = false;
    int Strikes = 0;
};

// Turns "level 3 (index 2): won after 1 strike, 41.5 s game time" into {3, 2, true, 1}. The
// pattern must match the whole line, so the output of a --state-hash run does not fit and that
// test has its own pattern.
std::vector<LevelLine> LevelLines(const std::string& output) {
    static const std::regex pattern(
        R"(^level (\d+) \(index (\d+)\): (won|lost) after (\d+) strikes?, \d+\.\d s game time$)");
    std::vector<LevelLine> lines;
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch match;
        if (std::regex_match(text, match, pattern)) {
            lines.push_back(
                {std::stoi(match[1]), std::stoi(match[2]), match[3] == "won", std::stoi(match[4])});
        } else {
            // A stray line fails the test but adds no entry, so the entries still count level
            // lines only.
            ADD_FAILURE() << "not a level line: " << text;
        }
    }
    return lines;
}

}  // namespace

TEST_F(AutoplayRun, PlaysTenLevelsAndSavesTheWins) {
    RunResult run = RunVolley("--headless --autoplay --levels 10 --seed 1 " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<LevelLine> lines = LevelLines(run.Output);
    ASSERT_EQ(lines.size(), 10u) << run.Output;

    // Both the wins so far and the index the next line must show, so it is compared before the
    // line's own result is added. Won, lost, won must show indexes 0, 1, 1 and leave 2 stored.
    int won = 0;
    int strikes = 0;
    for (const LevelLine& line : lines) {
        // The stored index only moves on a win: a lost level is played again.
        EXPECT_EQ(line.Index, won) << run.Output;
        EXPECT_EQ(line.Level, line.Index + 1);
        won += line.Won ? 1 : 0;
        strikes += line.Strikes;
    }
    EXPECT_GE(strikes, 10) << "every level is struck at least once\n" << run.Output;
    EXPECT_GT(won, 0) << run.Output;

    // The analytics and the stored index must both agree with the wins counted from the printed
    // lines.
    EXPECT_EQ(VolleyRun::CheckLevelEvents(ReadLines(_dir / "analytics.jsonl")), won);
    nlohmann::json prefs = nlohmann::json::parse(std::ifstream(_dir / "prefs.json"));
    EXPECT_EQ(prefs["LEVELINDEX"], won);
}

TEST_F(AutoplayRun, TheSeedDecidesTheBattle) {
    // The level lines and the exact level durations of three levels.
    auto play = [this](int seed) {
        // Without the stored level the run starts from the beginning again, and without the old
        // events only its own are read back below.
        fs::remove(_dir / "prefs.json");
        fs::remove(_dir / "analytics.jsonl");
        RunResult run =
            RunVolley("--headless --autoplay --levels 3 --seed " + std::to_string(seed) + " " + Files());
        EXPECT_EQ(run.Status, 0) << run.Output;
        std::string battle = run.Output;
        // The printed lines round the time to a tenth of a second; the design events add the
        // unrounded values, so smaller differences between two runs show up too.
        for (const auto& event : ReadLines(_dir / "analytics.jsonl")) {
            if (event["kind"] == "design") {
                battle += event["name"].get<std::string>() + "=" + event["value"].dump() + "\n";
            }
        }
        return battle;
    };
    // Kept for both comparisons: the same seed must repeat it to the last character, another seed
    // must not.
    const std::string first = play(5);
    EXPECT_EQ(play(5), first);
    EXPECT_NE(play(6), first);
}

// Compares a hash of the state for each level, where the test above compares printed results and
// durations.
TEST_F(AutoplayRun, StateHashesRepeatForASeedAndTellSeedsApart) {
    auto hashes = [this](int seed) {
        fs::remove(_dir / "prefs.json");
        fs::remove(_dir / "analytics.jsonl");
        RunResult run = RunVolley("--headless --autoplay --levels 2 --state-hash --seed " +
                                  std::to_string(seed) + " " + Files());
        EXPECT_EQ(run.Status, 0) << run.Output;
        static const std::regex pattern(R"(^level \d+ \(index \d+\): .* game time, state ([0-9a-f]{16})$)");
        std::vector<std::string> found;
        std::istringstream in(run.Output);
        std::string text;
        while (std::getline(in, text)) {
            std::smatch match;
            // On a mismatch the match is empty, so the line below stores an empty string and the
            // list keeps one entry per output line.
            EXPECT_TRUE(std::regex_match(text, match, pattern)) << text;
            found.push_back(match.size() > 1 ? match[1].str() : "");
        }
        EXPECT_EQ(found.size(), 2u) << run.Output;
        return found;
    };
    const auto first = hashes(5);
    EXPECT_EQ(hashes(5), first);
    // The lists differ as soon as one of the two levels ends in another state.
    EXPECT_NE(hashes(6), first);
}

TEST_F(AutoplayRun, ALevelWhoseMissileSpawnLooksAwayIsStillDecided) {
    // The first level, its spawn point turned to look steeply up and back:
    // the built-in player cannot bring the missile round before it leaves
    // the battlefield through its ceiling.
    const fs::path content = _dir / "content";
    // The level is edited in a copy, so the shipped content that other tests use stays as it is.
    fs::copy(VOLLEY_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "open_field.json";
    nlohmann::json document = nlohmann::json::parse(std::ifstream(level));
    // Shows that the spawn point was found by name. If it were renamed, the level would be played
    // unchanged and the test would pass without trying the turned missile.
    bool turned = false;
    for (auto& child : document["root"]["children"]) {
        if (child["name"] == "Points") {
            for (auto& point : child["children"]) {
                if (point["name"] == "MissileSpawn") {
                    point["rotation"] = {-80, 180, 0};
                    turned = true;
                }
            }
        }
    }
    ASSERT_TRUE(turned);
    // The stream closes with this statement, so the edited level is complete before the run reads
    // it.
    std::ofstream(level) << document.dump(2);

    RunResult run =
        RunVolley("--headless --autoplay --levels 1 --seed 1 --content " + content.string() + " " + Files());
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<LevelLine> lines = LevelLines(run.Output);
    ASSERT_EQ(lines.size(), 1u) << run.Output;
    EXPECT_EQ(lines[0].Level, 1);
    // Winning and losing are both accepted; the level only has to end, with events that match the
    // printed result.
    EXPECT_EQ(VolleyRun::CheckLevelEvents(ReadLines(_dir / "analytics.jsonl")), lines[0].Won ? 1 : 0);
}
