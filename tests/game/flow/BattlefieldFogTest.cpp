// The distance fog of the game scene on levels of every size: it tints the
// scenery and the horizon, never the armies the player aims at.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/Transform.h"
#include "flow/BattlefieldFog.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"

using Volley::BattlefieldFog;

TEST(BattlefieldFog, StartsPastTheFarthestUnitAndClosesByTheFarClip) {
    const BattlefieldFog::Range defaults{40.0f, 150.0f};
    struct Case {
        const char* Name;
        float Reach;
        float FarClip;
        float Start;
        float End;
    };
    // The authored ramp is 150 - 40 = 110 m long. A reach of 121 moves the start to 126, 5 m
    // beyond it, and the end to 236, again 110 m on. With a reach of 240 the same sum gives 245 to
    // 355; the clip at 250 caps the end, and the start drops back to 210 to keep a 40 m ramp.
    const Case cases[] = {
        {"a small field keeps the authored fog", 30.0f, 250.0f, 40.0f, 150.0f},
        {"a big field pushes it out, ramp kept", 121.0f, 250.0f, 126.0f, 236.0f},
        {"the far clip shortens the ramp, never below 40 m", 240.0f, 250.0f, 210.0f, 250.0f},
        {"a near far clip ends it early", 0.0f, 100.0f, 40.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const BattlefieldFog::Range fog = BattlefieldFog::For(defaults, c.Reach, c.FarClip);
        EXPECT_FLOAT_EQ(fog.Start, c.Start);
        EXPECT_FLOAT_EQ(fog.End, c.End);
    }
}

TEST(BattlefieldFog, EveryUnitOfAShippedLevelStandsInClearAirFromTheStartCamera) {
    // The first level and the biggest ones (their far squads stood 55% into
    // the authored fog).
    LevelsTest::SharedShippedContent content;
    for (int index : {0, 16, 31}) {
        SCOPED_TRACE(index);
        LevelsTest::ShippedLevelWorld world(content, index);
        world.game->Start();
        world.Run(0.1f);
        Volley::Level& level = *world.CurrentLevel();
        // Distances are measured from the level's start camera, the viewpoint this rule is about,
        // and not from wherever the main camera is now.
        const Engine::Vector3 eye = level.GetLevelPoints()->StartCamera->Position();
        const auto* environment = Engine::RenderEnvironment::FirstOf(world.application.GetScene());
        ASSERT_NE(environment, nullptr);
        const Engine::RenderSettings& look = environment->Settings();
        // Collects the largest distance over the living units of both armies. It stays 0 if there
        // are none, and the check below then asks merely for a positive start.
        float farthest = 0.0f;
        for (Volley::LevelUnits* army : {&level.EnemyLevelUnits(), &level.PlayerLevelUnits()}) {
            army->GetAliveUnits().ForEach([&](Volley::MilitantUnit& unit) {
                farthest = std::max(farthest, glm::distance(eye, unit.GetTransform().Position()));
            });
        }
        // Fog that begins beyond the farthest unit adds nothing to the colour of the nearer ones.
        EXPECT_GT(look.FogStart, farthest);
        const auto* camera = Engine::Camera::MainOf(world.application.GetScene());
        ASSERT_NE(camera, nullptr);
        // Geometry is cut off at the far clip, so the fog has to be complete by then or the
        // scenery would end in a visible edge.
        EXPECT_LE(look.FogEnd, camera->FarClip());
    }
}
