/*
 * Checks that armies, squads, waypoints and unit configurations can be written as JSON and come
 * out as the right objects. The UnitContent fixture registers the component and asset types and
 * writes a shared unit configuration into a content folder. Each test then adds its own file,
 * opens an AssetDatabase over that folder, and either reads back what was loaded or catches the
 * ContentError and looks at the place it names. The fixture is declared before the database and so
 * outlives it.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/EngineContent.h"
#include "engine/scene/Scene.h"
#include "levels/LevelContent.h"
#include "levels/LevelUnits.h"
#include "presentation/PresentationContent.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/InfantryUnit.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitConfig.h"
#include "units/UnitContent.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/UnitsWaypoint.h"

using namespace Volley;

namespace {

struct UnitContent {
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    ContentTesting::ContentFolder Folder;

    UnitContent() {
        Engine::RegisterEngineContent(Components, Assets);
        RegisterUnitContent(Components, Assets);
        RegisterPresentationContent(Components, Assets);
        // An army (LevelUnits) is level content made of squads of units.
        RegisterLevelContent(Components, Assets);
        // Both army units refer to this file by its path inside the folder. The cost of 15 and the
        // panic flag are read back later to show that the configuration reached the unit.
        Folder.Write(
            "configs/rifleman.json",
            R"({"type": "UnitConfig", "_patrolMoveSpeed": 3, "_panicMoveSpeed": 6, "_rotatingIdleDuration": 0.5,
                         "_panicDuration": 2, "_cost": 15, "_power": 10, "_ignorePanic": true})");
    }

    // Pastes the argument between the brackets of the _squads array, so it may be one squad
    // object, several separated by commas, or nothing for an army without squads. Squads refer to
    // the children by name: A and B are units, while Stop and Fight are waypoints, which lets a
    // case name an object that exists but is not a unit.
    std::string Army(const std::string& squad) const {
        return R"({"template": "Army", "root": {"name": "Army", "components": [{"type": "LevelUnits", "_squads": [)" +
               squad + R"(]}], "children": [
            {"name": "A", "components": [{"type": "InfantryUnit", "_config": "configs/rifleman.json"},
                                         {"type": "NavMeshAgent"}, {"type": "InfantryPresenter"},
                                         {"type": "InfantryView"}, {"type": "Animator"}]},
            {"name": "B", "components": [{"type": "InfantryUnit", "_config": "configs/rifleman.json"},
                                         {"type": "NavMeshAgent"}, {"type": "InfantryPresenter"},
                                         {"type": "InfantryView"}, {"type": "Animator"}]},
            {"name": "Stop", "components": [{"type": "UnitsWaypoint", "_waitDuration": 0, "_centerPoint": "Stop",
                                             "_noise": 0.5, "_hollow": true}]},
            {"name": "Fight", "components": [{"type": "UnitsWaypoint", "_points": ["Fight/P"]}],
             "children": [{"name": "P", "position": [1, 0, 2]}]}]}})";
    }
};

}  // namespace

TEST(UnitContent, AnArmyIsAuthoredWithItsSquadsUnitsRoutesAndFormations) {
    UnitContent content;
    content.Folder.Write("army.json",
                         content.Army(R"({"units": ["A", "B"], "points": ["Stop"], "fightPoint": "Fight"})"));
    Engine::AssetDatabase database(content.Folder.Path(), content.Components, content.Assets);
    Engine::Scene scene;
    Engine::GameObject& army = scene.Instantiate(database.LoadTemplate("army.json"));
    const auto& squads = army.GetComponent<LevelUnits>()->Squads();
    ASSERT_EQ(squads.size(), 1u);
    const UnitsSquad::Data& data = squads[0]->GetData();
    ASSERT_EQ(data.Units.size(), 2u);
    EXPECT_EQ(data.Units[1]->GetGameObject().Name(), "B");
    EXPECT_EQ(data.Units[0]->Config().Cost(), 15);
    EXPECT_TRUE(data.Units[0]->Config().IgnorePanic());
    ASSERT_EQ(data.Points.size(), 1u);
    EXPECT_EQ(data.Points[0]->WaitDuration(), 0.01f);  // no wait below 0.01 s
    // Stop is authored with a centre point and no list of points, which must give it a square
    // formation; its hollow and noise settings sit directly on the waypoint in the JSON.
    const auto* square = dynamic_cast<const DynamicSquareUnitsFormation*>(data.Points[0]->Formation());
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(square->Hollow);
    EXPECT_EQ(square->Noise, 0.5f);
    EXPECT_EQ(square->NoiseSpread, 2.0f);  // the default stays
    ASSERT_NE(data.FightPoint, nullptr);
    // Fight has a single fixed point, P, yet two slots are requested. The second slot must
    // therefore fall on P again, at (1, 0, 2): points are reused when there are fewer of them than
    // units.
    auto slots = data.FightPoint->EvaluatePoints(2);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].Position, Engine::Vector3(1.0f, 0.0f, 2.0f));
}

TEST(UnitContent, ASquadWithAnUnknownMemberOrAMissingUnitNamesTheField) {
    struct Case {
        const char* Squad;
        const char* Pointer;
    };
    // Each case breaks one thing, and the pointer, counted from zero, leads to the culprit. For
    // the units A, B, A that is units/2, the repeated entry and not its first use; a unit shared
    // between squads is reported at the later squad.
    const Case cases[] = {
        {R"({"units": ["A"], "route": []})", "/root/components/0/_squads/0"},
        {R"({"units": ["A", "Nobody"]})", "/root/components/0/_squads/0/units/1"},
        {R"({"units": ["Stop"]})", "/root/components/0/_squads/0/units/0"},
        // An army must field someone: no squads, or a squad without units.
        {"", "/root/components/0/_squads"},
        {R"({"points": ["Stop"]})", "/root/components/0/_squads/0/units"},
        {R"({"units": []})", "/root/components/0/_squads/0/units"},
        // A unit belongs to one squad: two squads driving it tore it down twice.
        {R"({"units": ["A"]}, {"units": ["B", "A"]})", "/root/components/0/_squads/1/units/1"},
        {R"({"units": ["A", "B", "A"]})", "/root/components/0/_squads/0/units/2"},
    };
    for (const auto& c : cases) {
        UnitContent content;
        content.Folder.Write("army.json", content.Army(c.Squad));
        Engine::AssetDatabase database(content.Folder.Path(), content.Components, content.Assets);
        Engine::Scene scene;
        try {
            scene.Instantiate(database.LoadTemplate("army.json"));
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.Squad << ": no error";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(error.File(), "army.json") << c.Squad;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. An error that points deeper, such as at
            // /root/components/0/_squads/0/route where /root/components/0/_squads/0 is expected,
            // passes too.
            EXPECT_EQ(error.Field().rfind(c.Pointer, 0), 0u) << c.Squad << ": " << error.what();
        }
    }
}

TEST(UnitContent, ThePanicConfigurationIsAnAsset) {
    UnitContent content;
    // All the numbers differ, so a value read into the wrong field would fail one of the checks
    // below.
    content.Folder.Write(
        "panic.json",
        R"({"type": "UnitsPanicServiceConfig", "_radius": 7, "_minMaxRunAngle": [-30, 45], "_runPointDistance": 1.5})");
    Engine::AssetDatabase database(content.Folder.Path(), content.Components, content.Assets);
    const auto& config = database.Load<UnitsPanicServiceConfig>("panic.json");
    EXPECT_EQ(config.Radius(), 7.0f);
    // The two-element array becomes a vector with the lower angle in x and the upper one in y.
    EXPECT_EQ(config.MinMaxRunAngle(), Engine::Vector2(-30.0f, 45.0f));
    EXPECT_EQ(config.RunPointDistance(), 1.5f);
}
