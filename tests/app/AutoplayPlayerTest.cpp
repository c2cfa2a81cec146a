// The built-in player on small levels of its own, played headless from start
// to end through the real input path: where its one strike goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"
#include "app/AutoplayPlayer.h"
#include "app/GameSession.h"
#include "app/ProgramOptions.h"
#include "engine/app/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Placed {
    std::string Instance;  // a unit or prop template under content/
    float X = 0.0f;
    float Z = 0.0f;
};
using Squad = std::vector<Placed>;

// One side of the level: each squad stands on fixed slots where its units
// were placed, so that the crowds stay where the test put them.
json Side(const std::string& name, const std::vector<Squad>& squads, float facing) {
    json children = json::array();
    json squadData = json::array();
    for (size_t s = 0; s < squads.size(); ++s) {
        const std::string stop = "Stop" + std::to_string(s);
        json units = json::array();
        json slots = json::array();
        json slotObjects = json::array();
        for (size_t u = 0; u < squads[s].size(); ++u) {
            const Placed& unit = squads[s][u];
            const std::string unitName = "U" + std::to_string(s) + "_" + std::to_string(u);
            const std::string slotName = "S" + std::to_string(u);
            children.push_back({{"instance", unit.Instance},
                                {"name", unitName},
                                {"position", {unit.X, 0, unit.Z}},
                                {"rotation", {0, facing, 0}}});
            units.push_back(name + "/" + unitName);
            slots.push_back(name + "/" + stop + "/" + slotName);
            slotObjects.push_back(
                {{"name", slotName}, {"position", {unit.X, 0, unit.Z}}, {"rotation", {0, facing, 0}}});
        }
        // At the origin and unturned, so that each slot's world place is where it was written.
        children.push_back(
            {{"name", stop},
             {"components", {{{"type", "UnitsWaypoint"}, {"_waitDuration", 3.0}, {"_points", slots}}}},
             {"children", slotObjects}});
        squadData.push_back(
            {{"units", units}, {"points", {name + "/" + stop}}, {"fightPoint", name + "/" + stop}});
    }
    return {{"name", name},
            {"components", {{{"type", "LevelUnits"}, {"_squads", squadData}}}},
            {"children", children}};
}

class AutoplayPlayerLevel : public ::testing::Test {
protected:
    void SetUp() override {
        _scratch.emplace("volley-bot-" +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        _content = _scratch->Path() / "content";
        fs::copy(VOLLEY_CONTENT_DIR, _content, fs::copy_options::recursive);
    }

    // The first shipped level's ground and points, with these armies and props
    // and nothing else on the field.
    void WriteLevel(const std::vector<Squad>& enemies, const std::vector<Squad>& players,
                    const std::vector<Placed>& props, const json& walls = json::array()) {
        json level = json::parse(std::ifstream(_content / "levels/open_field.json"));
        level["template"] = "BotField";
        level["root"]["name"] = "BotField";
        for (json& child : level["root"]["children"]) {
            if (child["name"] == "Environment") {
                json kept = json::array();
                for (json& part : child["children"]) {
                    if (part["name"] == "Ground" || part["name"] == "Walkable") {
                        kept.push_back(part);
                    }
                }
                json propObjects = json::array();
                for (size_t i = 0; i < props.size(); ++i) {
                    propObjects.push_back({{"instance", props[i].Instance},
                                           {"name", "Prop" + std::to_string(i)},
                                           {"position", {props[i].X, 0.02, props[i].Z}},
                                           {"rotation", {0, 0, 0}}});
                }
                kept.push_back({{"name", "Props"}, {"children", propObjects}});
                for (const json& wall : walls) {
                    kept.push_back(wall);
                }
                child["children"] = kept;
            } else if (child["name"] == "Enemy") {
                child = Side("Enemy", enemies, 180.0f);
            } else if (child["name"] == "Player") {
                child = Side("Player", players, 0.0f);
            }
        }
        std::ofstream(_content / "levels/bot_field.json") << level.dump(2);
        std::ofstream(_content / "levels/catalogs.json")
            << R"({"type": "LevelsCatalogsCatalog", "_catalogs": ["levels/bot_catalog.json"]})";
        std::ofstream(_content / "levels/bot_catalog.json")
            << R"({"type": "LevelsCatalog", "_levels": ["levels/bot_field.json"]})";
    }

    // Plays the level once with at most `strikes` strikes (unset: the bot's
    // own limit), then the fight.
    Volley::AutoplayPlayer::LevelReport Play(uint64_t seed, std::optional<int> strikes) {
        Volley::ProgramOptions options;
        options.Headless = true;
        options.Autoplay = true;
        options.Levels = 1;
        options.Seed = seed;
        options.Prefs = _scratch->Path() / ("prefs" + std::to_string(seed) + ".json");
        options.Analytics = _scratch->Path() / ("analytics" + std::to_string(seed) + ".jsonl");
        options.Content = _content;
        options.AutoplayStrikes = strikes;
        std::ostringstream lines;
        Volley::GameSession session(options, std::make_unique<Engine::HeadlessPlatform>(), lines);
        while (session.Step()) {
        }
        EXPECT_NE(session.Player(), nullptr);
        if (session.Player() == nullptr || session.Player()->Reports().empty()) {
            ADD_FAILURE() << "the level was not decided: " << lines.str();
            return {};
        }
        return session.Player()->Reports().front();
    }

    Volley::AutoplayPlayer::LevelReport PlayOneStrike(uint64_t seed) { return Play(seed, 1); }

    std::optional<Testing::ScratchFolder> _scratch;
    fs::path _content;
};

const char* const Rifleman = "units/rifleman.json";  // 100$
const char* const Officer = "units/officer.json";    // 400$
const char* const Assault = "units/assault.json";    // 180$, ours

// A block of `rows` × `columns` units, 1.6 m apart, centred on (x, z).
Squad Block(const char* instance, int rows, int columns, float x, float z) {
    Squad squad;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            squad.push_back(
                {instance, x + (c - (columns - 1) * 0.5f) * 1.6f, z + (r - (rows - 1) * 0.5f) * 1.6f});
        }
    }
    return squad;
}

// Weak enough that the bot strikes before it fights.
const std::vector<Squad> OurArmy = {Block(Assault, 1, 1, 0.0f, -18.0f)};

TEST_F(AutoplayPlayerLevel, StrikesTheCostlyFewRatherThanTheCheapCrowd) {
    // Eight riflemen (800$) on the left, three officers (1200$) on the right.
    WriteLevel({Block(Rifleman, 2, 4, -12.0f, 15.0f), Block(Officer, 1, 3, 12.0f, 15.0f)}, OurArmy, {});
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        const Volley::AutoplayPlayer::LevelReport report = PlayOneStrike(seed);
        EXPECT_EQ(report.Strikes, 1);
        // Only the officers add up to this much; the whole crowd is 800$.
        EXPECT_GE(report.StrikeMoney, 1200);
        EXPECT_EQ(report.StrikeOwnLoss, 0);
    }
}

TEST_F(AutoplayPlayerLevel, SetsOffTheChainThatReachesTheCostlySquad) {
    // Two riflemen by a fuel tank whose blast, wider than the missile's,
    // reaches two officers 7.5 m beyond it, too far for a missile that hits
    // the officers to set the tank off. The officers alone are worth 800$,
    // the riflemen 200$, the riflemen with the chain 1000$.
    WriteLevel({Block(Rifleman, 1, 2, -14.0f, 15.0f), Block(Officer, 2, 1, -2.0f, 15.0f)}, OurArmy,
               {{"props/fuel_tank.json", -9.5f, 15.0f}});
    const Volley::AutoplayPlayer::LevelReport report = PlayOneStrike(1);
    EXPECT_EQ(report.Strikes, 1);
    EXPECT_EQ(report.StrikeMoney, 1000);
    EXPECT_EQ(report.StrikeOwnLoss, 0);
}

TEST_F(AutoplayPlayerLevel, FliesOverAWallBetweenTheMissileAndItsTarget) {
    // A wall 14 m high and 40 m wide stands across the straight way from the
    // missile's spawn point to the officers behind it.
    const json wall = {{"name", "Wall"},
                       {"position", {0, 7, 5}},
                       {"scale", {40, 14, 1}},
                       {"components",
                        {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", "Wall"}},
                         {{"type", "BoxCollider"}},
                         {{"type", "NavMeshObstacle"}}}}};
    WriteLevel({Block(Officer, 1, 3, 0.0f, 15.0f)}, OurArmy, {}, json::array({wall}));
    const Volley::AutoplayPlayer::LevelReport report = PlayOneStrike(1);
    EXPECT_EQ(report.Strikes, 1);
    EXPECT_EQ(report.StrikeMoney, 1200);
}

TEST_F(AutoplayPlayerLevel, SparesItsOwnUnitsInTheBiggestCrowd) {
    // The biggest enemy crowd has two of our men standing in its front row;
    // a smaller enemy group stands apart.
    WriteLevel({Block(Rifleman, 3, 3, -10.0f, 12.0f), Block(Rifleman, 2, 2, 14.0f, 16.0f)},
               {Block(Assault, 1, 2, -10.0f, 8.0f), Block(Assault, 1, 3, 0.0f, -18.0f)}, {});
    const Volley::AutoplayPlayer::LevelReport report = PlayOneStrike(1);
    EXPECT_EQ(report.Strikes, 1);
    EXPECT_EQ(report.StrikeOwnLoss, 0);
    EXPECT_GE(report.StrikeMoney, 400);
}

}  // namespace

TEST_F(AutoplayPlayerLevel, FightsWithoutAStrikeWhenAheadOrWhenEveryBlastWouldCostItsOwn) {
    struct Case {
        const char* Name;
        std::vector<Squad> Enemies;
        std::vector<Squad> Players;
    };
    const Case cases[] = {
        // Three assault soldiers (54 power) against two riflemen (20): the bar
        // already reads 0.73.
        {"ahead", {Block(Rifleman, 1, 2, 0.0f, 15.0f)}, {Block(Assault, 1, 3, 0.0f, -18.0f)}},
        // Six riflemen stand close round our two men: no blast takes one
        // without them.
        {"entangled",
         {Block(Rifleman, 1, 3, 0.0f, 13.4f), Block(Rifleman, 1, 3, 0.0f, 16.6f)},
         {Block(Assault, 1, 2, 0.0f, 15.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteLevel(c.Enemies, c.Players, {});
        const Volley::AutoplayPlayer::LevelReport report = Play(1, std::nullopt);
        EXPECT_EQ(report.Strikes, 0);
        EXPECT_EQ(report.StrikeOwnLoss, 0);
    }
}

TEST_F(AutoplayPlayerLevel, StrikesAgainUntilThePowerBarClearlyFavoursIt) {
    // Three squads of four riflemen, far apart, against one assault soldier:
    // each strike takes one squad. The bar reads 18 / 98 = 0.18 after one
    // and 18 / 58 = 0.31 after two, so a third flies too and wins the level
    // outright.
    WriteLevel({Block(Rifleman, 2, 2, -20.0f, 15.0f), Block(Rifleman, 2, 2, 0.0f, 25.0f),
                Block(Rifleman, 2, 2, 20.0f, 15.0f)},
               OurArmy, {});
    const Volley::AutoplayPlayer::LevelReport report = Play(1, std::nullopt);
    EXPECT_GE(report.Strikes, 3);
    EXPECT_EQ(report.StrikeMoney, 1200);
    EXPECT_TRUE(report.Won);
}
