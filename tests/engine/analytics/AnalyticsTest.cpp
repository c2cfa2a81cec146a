/*
 * Checks how a file-backed analytics log is written and when it refuses its path. Each writer
 * takes a path and a clock function, and the tests pass fixed clocks so that the time in an event
 * is predictable. Events are read back from disk after the writers are destroyed, so the file
 * itself is what is judged. A path that cannot hold a log must throw from the constructor and
 * leave the folder as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"
#include "engine/analytics/FileAnalytics.h"

using namespace Engine;

TEST(FileAnalytics, AppendsOneJsonObjectPerLine) {
    Testing::ScratchFolder scratch("volley-analytics");
    // A folder that does not exist yet is created.
    auto path = scratch.Path() / "state" / "a.jsonl";
    {
        FileAnalytics first(path, [] { return 1.5; });
        first.ProgressionEvent(ProgressionStatus::Start, "Level 0", 0);
    }
    {
        // Opening the same path again must append: the first writer's line is still expected at
        // index 0 below.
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
    // Comparing the whole object also catches a missing or extra field; the order of keys does not
    // matter.
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(
                  R"({"time":1.5,"kind":"progression","status":"Start","name":"Level 0","score":0})"));
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["name"], "Levels:Duration:0");
    EXPECT_FLOAT_EQ(lines[1]["value"].get<float>(), 7.5f);
    EXPECT_EQ(lines[2]["status"], "Complete");
}

TEST(FileAnalytics, APathThatCannotTakeEventsIsRefusedBeforeAnythingIsWritten) {
    Testing::ScratchFolder scratch("volley-analytics-refused");
    const auto folder = scratch.Path() / "folder";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "keep.txt") << "mine";
    struct Case {
        std::filesystem::path Path;
        const char* What;
    };
    // The first path is itself a folder; the second treats a regular file as its parent folder.
    const Case cases[] = {{folder, "is a directory"},
                          {folder / "keep.txt" / "a.jsonl", "is not a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            FileAnalytics analytics(c.Path, [] { return 0.0; });
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(c.Path.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.What), std::string::npos) << message;
        }
    }
    std::ifstream in(folder / "keep.txt");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "mine");
    // Exactly one entry, keep.txt, shows that the refused attempts left no new file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}
