#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/analytics/FileAnalytics.h"

using namespace Engine;

TEST(FileAnalytics, AppendsOneJsonObjectPerLine) {
    auto path = std::filesystem::temp_directory_path() / ("volley-analytics-" + std::to_string(::getpid())) / "a.jsonl";
    std::filesystem::remove_all(path.parent_path());
    {
        FileAnalytics first(path, [] { return 1.5; });
        first.ProgressionEvent(ProgressionStatus::Start, "Level 0", 0);
    }
    {
        FileAnalytics second(path, [] { return 9.0; });
        second.DesignEvent("Levels:Duration:0", 7.5f);
        second.ProgressionEvent(ProgressionStatus::Complete, "Level 0", 0);
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":1.5,"kind":"progression","status":"Start","name":"Level 0","score":0})"));
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["name"], "Levels:Duration:0");
    EXPECT_FLOAT_EQ(lines[1]["value"].get<float>(), 7.5f);
    EXPECT_EQ(lines[2]["status"], "Complete");
    std::filesystem::remove_all(path.parent_path());
}
