#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/Terrain.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/Level.h"
#include "levels/LevelCatalogProvider.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "levels/LevelsCatalogsCatalog.h"
#include "units/MilitantUnit.h"

using namespace Volley;
using Engine::Vector3;

namespace {

// Metres a camera keeps above the ground under it, and its sight line above
// the ground on the way to the battlefield.
constexpr float CameraClearance = 3.0f;
constexpr float SightClearance = 0.5f;

Vector3 BattlefieldCentre(Level& level) {
    Vector3 sum{0.0f};
    int count = 0;
    for (LevelUnits* army : {&level.EnemyLevelUnits(), &level.PlayerLevelUnits()}) {
        army->GetAliveUnits().ForEach([&](MilitantUnit& unit) {
            sum += unit.GetTransform().Position();
            ++count;
        });
    }
    return count > 0 ? sum / static_cast<float>(count) : Vector3{0.0f};
}

// Empty when a camera at `from` looking along `forward` stands clear of the
// ground, faces `to` and sees it over the ground; else what is wrong.
std::string Obstruction(Engine::Terrain& terrain, const Vector3& from, const Vector3& forward,
                        const Vector3& to) {
    // Half the narrower field of view of a portrait screen, about.
    const float off = Engine::Math::Angle(forward, to - from);
    if (off > 25.0f) {
        return "looks " + std::to_string(off) + " degrees away from the battlefield";
    }
    if (from.y - terrain.GroundHeight(from) < CameraClearance) {
        return "stands " + std::to_string(from.y - terrain.GroundHeight(from)) + " m above the ground";
    }
    // The last stretch is the battlefield itself, where the ground may rise to the units.
    constexpr int Steps = 200;
    for (int k = 1; k < Steps * 9 / 10; ++k) {
        const Vector3 p = from + (to - from) * (static_cast<float>(k) / Steps);
        if (p.y < terrain.GroundHeight(p) + SightClearance) {
            return "sight line meets the ground at (" + std::to_string(p.x) + ", " + std::to_string(p.z) +
                   ")";
        }
    }
    return "";
}

}  // namespace

TEST(LevelCameraView, EveryShippedLevelsCamerasSeeTheBattlefieldOverTheGround) {
    LevelsTest::SharedShippedContent content;
    int catalogs = 0;
    {
        LevelsTest::ShippedLevelWorld world(content, 0);
        world.game->Start();
        catalogs = world.game->GetContainer().Resolve<LevelsCatalogsCatalog>().Count();
    }
    ASSERT_GT(catalogs, 0);
    for (int catalog = 0; catalog < catalogs; ++catalog) {
        for (int index = 0, levels = 1; index < levels; ++index) {
            LevelsTest::ShippedLevelWorld world(content, index);
            world.preferences.SetInt("LEVELSCATALOGINDEX", catalog);
            world.game->Start();
            levels =
                world.game->GetContainer().Resolve<LevelCatalogProvider>().GetCurrentLevelsCatalog().Count();
            Level& level = *world.CurrentLevel();
            auto* terrain = level.GetGameObject().GetComponentInChildren<Engine::Terrain>(true);
            if (terrain == nullptr) {
                continue;  // the flat plane hides nothing
            }
            const Vector3 centre = BattlefieldCentre(level) + Vector3{0.0f, 1.0f, 0.0f};
            const LevelPoints& points = *level.GetLevelPoints();
            for (const auto& [name, point] : {std::pair{"start camera", points.StartCamera},
                                              std::pair{"fight camera", points.FightCamera},
                                              std::pair{"missile spawn", points.MissileSpawn}}) {
                EXPECT_EQ(Obstruction(*terrain, point->Position(), point->Forward(), centre), "")
                    << level.GetGameObject().Name() << " (catalogue " << catalog << ", level " << index
                    << "): " << name;
            }
        }
    }
}
