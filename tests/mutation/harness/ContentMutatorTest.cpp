/*
 * Checks which files reach which in a set of JSON content, and that damage made to that set is
 * repeatable and varied. The tests share one constant in-memory map from path to text, so nothing
 * is read from disk. The graph tests build a ContentGraph from the map and query it. The mutator
 * tests pass the same map and its graph to a ContentMutator, then call Make with a fixed first
 * number and a running index, so a failing case can be made again from those two numbers.
 */
#include "ContentMutator.h"

#include <gtest/gtest.h>

#include <set>

#include "ContentGraph.h"

namespace Mutation {
namespace {

// A catalogue of two levels; both use the soldier, only the second the tank,
// and the unit config names its own template back.
const std::map<std::string, std::string> Files = {
    {"levels/catalogs.json", R"({"type": "LevelsCatalogsCatalog", "_catalogs": ["levels/main.json"]})"},
    {"levels/main.json", R"({"type": "LevelsCatalog", "_levels": ["levels/a.json", "levels/b.json"]})"},
    {"levels/a.json", R"({"template": "A", "root": {"name": "A", "scale": [1, 1, 1], "children": [
        {"instance": "units/soldier.json", "name": "S0"},
        {"name": "Points", "components": [{"type": "LevelPoints", "MissileSpawn": "Points/Spawn"}],
         "children": [{"name": "Spawn", "position": [0, 2, -5]}]}]}})"},
    {"levels/b.json", R"({"template": "B", "root": {"name": "B", "children": [
        {"instance": "units/soldier.json"}, {"instance": "units/tank.json"}]}})"},
    {"units/soldier.json", R"({"template": "Soldier", "root": {"name": "Soldier",
        "components": [{"type": "InfantryUnit", "_config": "configs/soldier.json"}, {"type": "NavMeshAgent", "radius": 0.35}]}})"},
    {"units/tank.json", R"({"template": "Tank", "root": {"name": "Tank"}})"},
    {"configs/soldier.json",
     R"({"type": "UnitConfig", "_cost": 100, "_power": 10, "_body": "units/soldier.json"})"},
    {"ui/canvas.json", R"({"template": "Canvas", "root": {"name": "Canvas"}})"},
};

TEST(ContentGraphTest, PlaysTheFirstLevelThatUsesAFile) {
    ContentGraph graph(Files);
    EXPECT_EQ(graph.Levels(), (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    // The result is a position in Levels(), so 1 means levels/b.json, and a level counts as using
    // itself.
    EXPECT_EQ(graph.LevelUsing("levels/b.json"), 1);
    EXPECT_EQ(graph.LevelUsing("units/tank.json"), 1);
    // The config is reached through units/soldier.json, which both levels instance; the lower
    // position wins, so the answer is 0 and not 1.
    EXPECT_EQ(graph.LevelUsing("configs/soldier.json"), 0);
    // Files every level needs, or that no level names, play the first.
    EXPECT_EQ(graph.LevelUsing("ui/canvas.json"), 0);
    EXPECT_EQ(graph.LevelUsing("levels/main.json"), 0);
}

TEST(ContentGraphTest, ReferrersAreEveryFileThatReachesIt) {
    ContentGraph graph(Files);
    // The walk goes backwards through every step: the soldier names the config, both levels name
    // the soldier, main.json names the levels and catalogs.json names main.json. The config and
    // the soldier name each other, so the walk must end on a cycle and leave the queried file out
    // of its own result. The expected list is in path order.
    EXPECT_EQ(graph.Referrers("configs/soldier.json"),
              (std::vector<std::string>{"levels/a.json", "levels/b.json", "levels/catalogs.json",
                                        "levels/main.json", "units/soldier.json"}));
    EXPECT_TRUE(graph.Referrers("ui/canvas.json").empty());
}

TEST(ContentGraphTest, CatalogueOnlyLevelsAreTheLevelsThatNoOtherFileNames) {
    // levels/main.json names both levels, yet both are returned, so being named by a catalogue
    // does not count.
    EXPECT_EQ(ContentGraph(Files).CatalogueOnlyLevels(),
              (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    std::map<std::string, std::string> named = Files;
    // The sign names levels/b.json from an ordinary file, which is enough to drop that level from
    // the result even though nothing refers to the sign itself.
    named["props/sign.json"] = R"({"template": "Sign", "root": {"name": "Sign", "_next": "levels/b.json"}})";
    EXPECT_EQ(ContentGraph(named).CatalogueOnlyLevels(), (std::vector<std::string>{"levels/a.json"}));
}

TEST(ContentMutatorTest, ACaseIsTheSameChangeEveryTimeAndChangesItsFile) {
    ContentGraph graph(Files);
    ContentMutator mutator(Files, graph);
    std::set<std::string> texts;
    for (uint64_t index = 0; index < 200; ++index) {
        const ContentMutation first = mutator.Make(7, index);
        // The second call goes to the same mutator, so a result that depended on state left by
        // earlier calls would differ here.
        const ContentMutation again = mutator.Make(7, index);
        EXPECT_EQ(first.Describe(), again.Describe());
        EXPECT_EQ(first.Text, again.Text);
        // Stops the test before Files.at below, which would throw for a path that is not in the
        // map.
        ASSERT_EQ(Files.count(first.File), 1u) << first.File;
        if (!first.Removed) {
            EXPECT_NE(first.Text, Files.at(first.File)) << first.Describe();
        }
        // The path is part of the key, so equal text in two different files counts as two cases.
        texts.insert(first.File + first.Text);
    }
    // Some repeats are allowed: 200 cases must give at least 101 different results.
    EXPECT_GT(texts.size(), 100u);
    // Two cases are joined for each first number, so one chance match between 7 and 8 does not
    // fail the test.
    EXPECT_NE(mutator.Make(7, 0).Describe() + mutator.Make(7, 1).Describe(),
              mutator.Make(8, 0).Describe() + mutator.Make(8, 1).Describe());
}

// Every kind of damage finds something to change in a small set of files;
// one that never applies would silently leave a hole in the test.
TEST(ContentMutatorTest, EveryKindOfDamageIsMade) {
    ContentGraph graph(Files);
    ContentMutator mutator(Files, graph);
    std::set<std::string> kinds;
    for (uint64_t index = 0; index < 3000; ++index) {
        kinds.insert(mutator.Make(1, index).Kind);
    }
    // The sets must be equal, so a new kind that turns up in these cases fails the test until it
    // is listed here.
    EXPECT_EQ(kinds, (std::set<std::string>{
                         "truncation",        "byte flip",          "file removed",     "deleted member",
                         "deleted component", "deleted element",    "wrong type",       "bad number",
                         "bad vector",        "bad transform",      "empty list",       "empty value",
                         "missing reference", "wrong file",         "cyclic reference", "deep nesting",
                         "long string",       "duplicated element", "bad name",         "swapped type"}));
}

TEST(ContentMutatorTest, NumbersTooLargeForADoubleAndDeepNestingAreWrittenAsRawText) {
    ContentGraph graph(Files);
    ContentMutator mutator(Files, graph);
    bool sawOverflow = false;
    bool sawDeep = false;
    for (uint64_t index = 0; index < 3000 && !(sawOverflow && sawDeep); ++index) {
        const ContentMutation mutation = mutator.Make(1, index);
        // The largest double is about 1.8e308, so 1e999 cannot pass through one and still be
        // written as a number; finding the literal characters shows that they were put in as text.
        sawOverflow =
            sawOverflow || (mutation.Detail == "1e999" && mutation.Text.find("1e999") != std::string::npos);
        if (mutation.Kind == "deep nesting" && mutation.Detail.starts_with("20000 objects")) {
            // 20000 levels at more than 20 characters each means over 400000 characters, far more
            // than the small source files hold, so the nesting must really be written out.
            sawDeep = mutation.Text.size() > 20000 * 20;
        }
    }
    EXPECT_TRUE(sawOverflow);
    EXPECT_TRUE(sawDeep);
}

}  // namespace
}  // namespace Mutation
