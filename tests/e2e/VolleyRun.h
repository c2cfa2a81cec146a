#pragma once
// Runs the real program the way a player's machine or CI does, in a scratch
// folder of its own per test.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"

namespace VolleyRun {

namespace fs = std::filesystem;

struct RunResult {
    int Status = -1;
    std::string Output;  // standard output and standard error together
};

// `environment` is put before the program as `env` takes it, for example
// "-u DISPLAY XDG_DATA_HOME=/tmp/x". With `timeoutSeconds`, a run still going
// then is stopped and reads as status 124.
inline RunResult RunVolleyWith(const std::string& environment, const std::string& arguments,
                               int timeoutSeconds = 0) {
    std::string command;
    if (timeoutSeconds > 0) {
        command.append("timeout ").append(std::to_string(timeoutSeconds)).append(" ");
    }
    command.append("env ").append(environment).append(" ").append(VOLLEY_BINARY);
    command.append(" ").append(arguments).append(" 2>&1");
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

inline RunResult RunVolley(const std::string& arguments) {
    return RunVolleyWith("", arguments);
}

inline std::vector<nlohmann::json> ReadLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Checks that the events are, level after level, Start, its duration, then
// Complete or Fail with the same name, the level index advancing on each win;
// a last Start without an end is the level being played when the run
// stopped. Returns the number of levels won.
inline int CheckLevelEvents(const std::vector<nlohmann::json>& events) {
    int won = 0;
    size_t i = 0;
    for (; i + 2 < events.size(); i += 3) {
        const auto& start = events[i];
        const auto& duration = events[i + 1];
        const auto& end = events[i + 2];
        EXPECT_EQ(start["status"], "Start") << i;
        if (start["status"] != "Start") {
            return won;
        }
        std::string index = start["name"].get<std::string>().substr(6);
        EXPECT_EQ(duration["kind"], "design");
        EXPECT_EQ(duration["name"], "Levels:Duration:" + index);
        EXPECT_GE(duration["value"].get<double>(), 0.0);
        EXPECT_EQ(end["name"], start["name"]);
        EXPECT_TRUE(end["status"] == "Complete" || end["status"] == "Fail") << i;
        EXPECT_EQ(std::stoi(index), won) << i;
        won += end["status"] == "Complete" ? 1 : 0;
    }
    for (; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["status"], "Start") << i;
    }
    return won;
}

class ScratchRun : public ::testing::Test {
protected:
    void SetUp() override {
        _scratch.emplace("volley-e2e-" +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        _dir = _scratch->Path();
    }
    void TearDown() override { _scratch.reset(); }

    std::string Files() const {
        return "--prefs " + (_dir / "prefs.json").string() + " --analytics " +
               (_dir / "analytics.jsonl").string();
    }

    std::optional<Testing::ScratchFolder> _scratch;
    fs::path _dir;
};

}  // namespace VolleyRun
