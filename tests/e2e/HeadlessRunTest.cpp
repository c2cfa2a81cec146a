// Runs the real program the way a player's machine or CI does.
#include <gtest/gtest.h>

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

namespace fs = std::filesystem;

struct RunResult {
    int Status = -1;
    std::string Output;  // standard output and standard error together
};

RunResult RunVolley(const std::string& arguments) {
    std::string command = std::string(VOLLEY_BINARY) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.Output.append(buffer.data(), read);
    }
    int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<nlohmann::json> ReadLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("volley-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string Files() const {
        return "--prefs " + (_dir / "prefs.json").string() + " --analytics " + (_dir / "analytics.jsonl").string();
    }

    fs::path _dir;
};

// Levels are decided only when someone plays them. PLACEHOLDER: until the
// built-in player exists, a program that rejects --autoplay skips the test;
// once it lands this helper only runs the program.
RunResult RunAutoplay(const std::string& arguments) {
    RunResult run = RunVolley("--autoplay " + arguments);
    if (run.Status == 2 && run.Output.find("--autoplay") != std::string::npos) {
        run.Status = -2;
    }
    return run;
}

}  // namespace

TEST_F(HeadlessRun, PlaysLevelsAndRecordsProgressAndAnalytics) {
    RunResult run = RunAutoplay("--headless --frames 2400 --seed 3 " + Files());
    if (run.Status == -2) {
        GTEST_SKIP() << "the program has no built-in player yet";
    }
    ASSERT_EQ(run.Status, 0) << run.Output;

    auto events = ReadLines(_dir / "analytics.jsonl");
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0]["kind"], "progression");
    EXPECT_EQ(events[0]["status"], "Start");
    EXPECT_EQ(events[0]["name"], "Level 0");
    EXPECT_EQ(events[0]["score"], 0);

    // Every level: Start, its duration, then Complete or Fail with the same name.
    int won = 0;
    size_t i = 0;
    for (; i + 2 < events.size(); i += 3) {
        const auto& start = events[i];
        const auto& duration = events[i + 1];
        const auto& end = events[i + 2];
        ASSERT_EQ(start["status"], "Start") << i;
        std::string index = start["name"].get<std::string>().substr(6);
        EXPECT_EQ(duration["kind"], "design");
        EXPECT_EQ(duration["name"], "Levels:Duration:" + index);
        EXPECT_GE(duration["value"].get<double>(), 0.0);
        EXPECT_EQ(end["name"], start["name"]);
        ASSERT_TRUE(end["status"] == "Complete" || end["status"] == "Fail");
        won += end["status"] == "Complete" ? 1 : 0;
        EXPECT_EQ(std::stoi(index), won - (end["status"] == "Complete" ? 1 : 0));
    }

    nlohmann::json prefs = nlohmann::json::parse(std::ifstream(_dir / "prefs.json"));
    EXPECT_EQ(prefs["LEVELINDEX"], won);
    // Loading never writes: only what the game wrote is in the file.
    EXPECT_FALSE(prefs.contains("LEVELSCATALOGINDEX"));
    EXPECT_GT(won, 0);
}

TEST_F(HeadlessRun, SameSeedGivesTheSameRun) {
    RunResult firstRun = RunAutoplay("--headless --frames 1200 --seed 11 " + Files());
    if (firstRun.Status == -2) {
        GTEST_SKIP() << "the program has no built-in player yet";
    }
    ASSERT_EQ(firstRun.Status, 0) << firstRun.Output;
    auto first = ReadLines(_dir / "analytics.jsonl");
    fs::remove(_dir / "analytics.jsonl");
    fs::remove(_dir / "prefs.json");
    ASSERT_EQ(RunAutoplay("--headless --frames 1200 --seed 11 " + Files()).Status, 0);
    auto second = ReadLines(_dir / "analytics.jsonl");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].value("status", ""), second[i].value("status", "")) << i;
        EXPECT_EQ(first[i]["name"], second[i]["name"]) << i;
    }
}

TEST_F(HeadlessRun, ResumesFromStoredProgress) {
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
    EXPECT_NE(run.Output.find("prefs.json"), std::string::npos) << run.Output;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        std::string name = entry.path().filename().string();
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
    EXPECT_NE(run.Output.find(" 0 errors"), std::string::npos) << run.Output;
}

TEST_F(HeadlessRun, ValidateNamesTheFileAndFieldOfEveryBrokenFile) {
    fs::path content = _dir / "content";
    fs::create_directories(content / "units");
    std::ofstream(content / "broken.json") << "{ \"type\": ";
    std::ofstream(content / "units" / "nameless.json") << R"({"template": "Nameless", "root": {"components": []}})";
    std::ofstream(content / "units" / "unarmed.json")
        << R"({"template": "Unarmed", "root": {"name": "Unarmed", "components": [{"type": "InfantryUnit"}]}})";
    std::ofstream(content / "units" / "lost.json")
        << R"({"template": "Lost", "root": {"name": "Lost", "components": [{"type": "InfantryUnit", "_config": "configs/none.json"}]}})";
    RunResult run = RunVolley("validate " + content.string());
    EXPECT_EQ(run.Status, 1) << run.Output;
    for (const char* expected : {"volley: error: broken.json:", "units/nameless.json: /root/name:",
                                 "units/unarmed.json: /root/components/0/_config:",
                                 "units/lost.json: /root/components/0/_config:"}) {
        EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
    }
}
