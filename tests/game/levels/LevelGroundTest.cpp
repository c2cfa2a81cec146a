// A level on a terrain, on the whole game scene: what is authored at y = 0
// stands on the hill, a bridge deck keeps its height, units walk on the
// ground, and a missile that meets the hill's slope explodes there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "explosions/ExplosionVFX.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "screens/FightStarterUI.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"

using namespace Volley;

namespace {

// A hill 6 m high at (0, 12), where the enemy stands; the missile starts
// 30 m up, 42 m south of it, and dives at 35°, onto the hill's south flank.
const char* HillLevel = R"({"template": "HillTest", "root": {"name": "HillTest",
  "components": [{"type": "Level", "_enemyLevelUnits": "Enemy", "_playerLevelUnits": "Player"}],
  "children": [
    {"name": "Environment", "components": [{"type": "LevelEnvironment"}], "children": [
      {"name": "Terrain", "components": [{"type": "Terrain", "size": [80, 80], "cell": 2, "seed": 5,
        "colour": [0.42, 0.62, 0.3, 1], "scenery": false,
        "features": [{"kind": "hill", "at": [0, 12], "radius": 16, "height": 6}]}]},
      {"name": "Deck", "position": [20, 0.5, -20], "scale": [4, 0.2, 4],
       "components": [{"type": "BoxCollider"}, {"type": "NavMeshSurface", "size": [1, 1]}]},
      {"name": "Props", "children": [{"instance": "props/barrel.json", "name": "Barrel", "position": [6, 0.02, 12]}]}]},
    {"name": "Points", "components": [{"type": "LevelPoints", "MissileSpawn": "Points/MissileSpawn",
        "FightCamera": "Points/FightCamera", "StartCamera": "Points/StartCamera"}],
     "children": [{"name": "MissileSpawn", "position": [0, 30, -30], "rotation": [35, 0, 0]},
                  {"name": "FightCamera", "position": [0, 25, -40], "rotation": [35, 0, 0]},
                  {"name": "StartCamera", "position": [0, 22, -38], "rotation": [30, 0, 0]}]},
    {"name": "Enemy", "components": [{"type": "LevelUnits", "_squads": [{"units": ["Enemy/Rifleman"],
        "points": ["Enemy/Route/Stop0", "Enemy/Route/Stop1"], "fightPoint": "Enemy/Fight"}]}],
     "children": [
      {"instance": "units/rifleman.json", "name": "Rifleman", "position": [0, 0, 12], "rotation": [0, 180, 0]},
      {"name": "Route", "children": [
        {"name": "Stop0", "position": [0, 0, 12], "components": [{"type": "UnitsWaypoint", "_waitDuration": 0.5,
          "_centerPoint": "Enemy/Route/Stop0"}]},
        {"name": "Stop1", "position": [12, 0, 24], "components": [{"type": "UnitsWaypoint", "_waitDuration": 30,
          "_centerPoint": "Enemy/Route/Stop1"}]}]},
      {"name": "Fight", "position": [0, 0, 4], "components": [{"type": "UnitsWaypoint", "_waitDuration": 0.0,
        "_centerPoint": "Enemy/Fight"}]}]},
    {"name": "Player", "components": [{"type": "LevelUnits", "_squads": [{"units": ["Player/Rifleman"],
        "points": ["Player/Stop0"], "fightPoint": "Player/Fight"}]}],
     "children": [
      {"instance": "units/rifleman.json", "name": "Rifleman", "position": [-20, 0, -25]},
      {"name": "Stop0", "position": [-20, 0, -25], "components": [{"type": "UnitsWaypoint", "_waitDuration": 1,
        "_centerPoint": "Player/Stop0"}]},
      {"name": "Fight", "position": [0, 0, -4], "components": [{"type": "UnitsWaypoint", "_waitDuration": 0.0,
        "_centerPoint": "Player/Fight"}]}]}]}})";

// The same battlefield on the old flat ground: a plane, its collider and a
// walkable rectangle.
std::string FlatLevel() {
    std::string level = HillLevel;
    const std::string terrainStart = R"({"name": "Terrain")";
    const std::size_t from = level.find(terrainStart);
    const std::size_t to = level.find("]}]},", from) + 5;
    level.replace(from, to - from,
                  R"({"name": "Ground", "scale": [80, 1, 80], "components": [
                       {"type": "MeshRenderer", "mesh": "plane", "material": "Ground"},
                       {"type": "BoxCollider", "size": [1, 0.02, 1]}]},
                     {"name": "Walkable", "components": [{"type": "NavMeshSurface", "size": [80, 80]}]},)");
    return level;
}

// The shipped content with one level of the test's own as the only level.
struct HillContent {
    explicit HillContent(const std::string& level = HillLevel) {
        std::filesystem::copy(
            VOLLEY_CONTENT_DIR, Folder.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Write("levels/hill_test.json", level);
        Write("levels/catalogs.json",
              R"({"type": "LevelsCatalogsCatalog", "_catalogs": ["levels/main_catalog.json"]})");
        Write("levels/main_catalog.json",
              R"({"type": "LevelsCatalog", "_levels": ["levels/hill_test.json"]})");
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(Folder.Path() / file, std::ios::binary | std::ios::trunc) << text;
    }
    Testing::ScratchFolder Folder{"volley-hill-level"};
};

struct HillWorld : HillContent, LevelsTest::ShippedLevelWorld {
    explicit HillWorld(const std::string& level = HillLevel)
        : HillContent(level), ShippedLevelWorld(Folder.Path(), 0) {
        static_cast<Engine::HeadlessPlatform&>(application.Platform()).SetScript(&script);
        game->Start();
        Run(1.5f);  // the camera glides to the start view and the buttons come up
    }
    Engine::GameObject& Object(const std::string& path) {
        Engine::Transform* found = CurrentLevel()->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }
    Engine::Vector3 At(const std::string& path) { return Object(path).GetTransform().Position(); }
    Engine::Terrain& Ground() { return *Object("Environment/Terrain").GetComponent<Engine::Terrain>(); }
    float GroundUnder(const std::string& path) { return Ground().GroundHeight(At(path)); }
    bool Flying() { return game->GetContainer().Resolve<MissileService>().IsActive(); }

    Engine::ScriptedInputSource script;
};

}  // namespace

TEST(LevelGround, WhatIsAuthoredAtGroundLevelStandsOnTheTerrain) {
    HillWorld world;
    const float hillTop = world.Ground().GroundHeight({0.0f, 0.0f, 12.0f});
    ASSERT_GT(hillTop, 4.5f);
    EXPECT_NEAR(world.At("Enemy/Route/Stop0").y, hillTop, 1e-3f) << "a route stop";
    EXPECT_NEAR(world.At("Enemy/Fight").y, world.GroundUnder("Enemy/Fight"), 1e-3f) << "a fight point";
    // The camera points keep their height above the ground beneath them.
    EXPECT_NEAR(world.At("Points/MissileSpawn").y, 30.0f + world.GroundUnder("Points/MissileSpawn"), 1e-3f);
    // A prop inside a group is placed on its own, and rests on the slope.
    EXPECT_NEAR(world.At("Environment/Props/Barrel").y, world.GroundUnder("Environment/Props/Barrel"), 0.6f);
    EXPECT_GT(world.At("Environment/Props/Barrel").y, 2.0f);
    // A deck with its own walkable surface keeps its authored height.
    EXPECT_FLOAT_EQ(world.At("Environment/Deck").y, 0.5f);
    // The unit stands on the hill top, and later walks down to its next stop on the ground.
    EXPECT_NEAR(world.At("Enemy/Rifleman").y, hillTop, 0.5f);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const Engine::Vector3 at = world.At("Enemy/Rifleman");
            return std::hypot(at.x - 12.0f, at.z - 24.0f) < 1.5f;
        },
        20.0f))
        << "the rifleman never reached the foot of the hill";
    EXPECT_NEAR(world.At("Enemy/Rifleman").y, world.GroundUnder("Enemy/Rifleman"), 0.5f);
    EXPECT_LT(world.At("Enemy/Rifleman").y, hillTop - 2.0f);
}

TEST(LevelGround, AMissileThatMeetsTheSlopeExplodesOnIt) {
    HillWorld world;
    Engine::Button* fire = world.game->FightStarter().FireButton();
    ASSERT_NE(fire, nullptr);
    world.script.Tap(Engine::RectTransform::Require(fire->GetGameObject()).ScreenRect().Center());
    ASSERT_TRUE(world.RunUntil([&] { return world.Flying(); }, 1.0f));
    Engine::Vector3 last{0.0f};
    auto& missile = world.game->GetContainer().Resolve<MissileService>().GetMissile().GetTransform();
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (world.Flying()) {
                last = missile.Position();
            }
            return !world.Flying();
        },
        20.0f));
    // It came down on the hill's south flank, not on flat ground nor out of bounds.
    EXPECT_GT(last.z, -4.0f);
    EXPECT_LT(last.z, 12.0f);
    const float ground = world.Ground().GroundHeight(last);
    EXPECT_GT(ground, 1.5f) << "not on the slope";
    EXPECT_NEAR(last.y, ground, 1.5f);
    auto* blast = world.game->GetContainer()
                      .Resolve<LevelBuilder>()
                      .CurrentLevel()
                      ->GetGameObject()
                      .GetComponentInChildren<ExplosionVFX>(true);
    ASSERT_NE(blast, nullptr) << "no explosion was played";
    const Engine::Vector3 at = blast->GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - last.x, at.z - last.z), 2.0f);
}

TEST(LevelGround, AFlatLevelWithoutTerrainKeepsItsAuthoredHeightsAndGetsSceneryAlone) {
    HillWorld world(FlatLevel());
    // Around the plane: hills and trees to look at, nothing to stand on.
    auto* scenery = world.CurrentLevel()->GetComponentInChildren<Engine::Terrain>();
    ASSERT_NE(scenery, nullptr);
    EXPECT_TRUE(scenery->GroundRenderers().empty());
    EXPECT_FALSE(scenery->SceneryRenderers().empty());
    EXPECT_EQ(scenery->GetGameObject().GetComponent<Engine::MeshCollider>(), nullptr);
    const Engine::NavMeshBuildInput walkable =
        Engine::NavMeshBuildInput::FromObject(world.CurrentLevel()->GetGameObject());
    EXPECT_EQ(walkable.Indices.size(), 12u) << "only the walkable rectangles of the plane and the deck";
    EXPECT_FLOAT_EQ(world.At("Enemy/Route/Stop0").y, 0.0f);
    EXPECT_FLOAT_EQ(world.At("Points/MissileSpawn").y, 30.0f);
    EXPECT_NEAR(world.At("Environment/Props/Barrel").y, 0.02f, 0.05f);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const Engine::Vector3 at = world.At("Enemy/Rifleman");
            return std::hypot(at.x - 12.0f, at.z - 24.0f) < 1.5f;
        },
        20.0f))
        << "the rifleman never reached its next stop";
    EXPECT_NEAR(world.At("Enemy/Rifleman").y, 0.0f, 0.1f);
}
