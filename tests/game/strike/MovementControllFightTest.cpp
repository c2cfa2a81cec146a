#include <gtest/gtest.h>

#include <vector>

#include "game/strike/StrikeWorld.h"

using namespace Volley;
using StrikeTest::StrikeWorld;
using State = MovementControll::State;
using Engine::Vector3;

namespace {

constexpr int Second = 60;  // frames

int Alive(LevelUnits& side) {
    return side.GetAliveUnits().Count();
}

// Every living unit of `side` aims at a living unit of `enemies`, or at
// nobody once none lives.
void ExpectAimingAtTheLiving(LevelUnits& side, LevelUnits& enemies) {
    bool anyEnemy = Alive(enemies) > 0;
    side.GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        const Engine::Ref<MilitantUnit>& target = unit.Fighter().Target.Value();
        if (anyEnemy) {
            ASSERT_TRUE(target);
            EXPECT_FALSE(target->IsDead().Value());
        } else {
            EXPECT_FALSE(target);
        }
    });
}

}  // namespace

TEST(MovementControllFight, EveryDeathMakesBothSidesAimAtTheLivingAgain) {
    StrikeWorld world;
    // Four enemies and four own soldiers of equal power: the player wins, every
    // enemy dies and some own soldiers may, one at a time.
    world.Start({{15.0f, 0.0f, 15.0f}, {-15.0f, 0.0f, 15.0f}, {10.0f, 0.0f, 20.0f}, {-10.0f, 0.0f, 20.0f}},
                {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.5f}, {3.0f, 0.0f, -2.0f}, {-3.0f, 0.0f, -2.0f}});
    world.Frames(Second / 2);
    StrikeTest::Click(*world.Strike, "Fight");
    ASSERT_EQ(world.State(), State::Fight);
    world.Frames(1);  // the fight is planned
    ExpectAimingAtTheLiving(world.Enemy, world.Player);
    ExpectAimingAtTheLiving(world.Player, world.Enemy);

    int deathFrames = 0;
    while (world.Finished == 0 && deathFrames < 100) {
        int before = Alive(world.Enemy) + Alive(world.Player);
        world.Frames(1);
        if (Alive(world.Enemy) + Alive(world.Player) == before) {
            continue;
        }
        ++deathFrames;
        SCOPED_TRACE(testing::Message()
                     << Alive(world.Enemy) << " enemies and " << Alive(world.Player) << " own soldiers left");
        ExpectAimingAtTheLiving(world.Enemy, world.Player);
        ExpectAimingAtTheLiving(world.Player, world.Enemy);
    }
    EXPECT_EQ(world.Finished, 1);
    EXPECT_EQ(Alive(world.Enemy), 0);
    EXPECT_GE(deathFrames, 2);
}

TEST(MovementControllFight, LetsGoOfTheArmiesOnceDecidedSoTheLevelCanGo) {
    StrikeWorld world;
    world.Start({{15.0f, 0.0f, 15.0f}, {-15.0f, 0.0f, 15.0f}}, {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.5f}});
    world.Frames(Second / 2);
    StrikeTest::Click(*world.Strike, "Fight");
    world.Frames(1);  // the fight is planned
    EXPECT_TRUE(world.Strike->HoldsFightUnits());
    for (int frame = 0; world.Finished == 0 && frame < 10 * Second; ++frame) {
        world.Frames(1);
    }
    ASSERT_EQ(world.Finished, 1);
    EXPECT_FALSE(world.Strike->HoldsFightUnits());
    // The armies and their units go, as with their level; the fighters that
    // still shoot and the fight's state touch none of them (the sanitizers
    // would say so).
    Engine::Scene& scene = world.App.GetScene();
    for (LevelUnits* army : {&world.Enemy, &world.Player}) {
        for (const auto& squad : army->Squads()) {
            for (const Engine::Ref<MilitantUnit>& unit : squad->GetData().Units) {
                scene.Destroy(unit->GetGameObject());
            }
        }
        scene.Destroy(army->GetGameObject());
    }
    world.Frames(2 * Second);
    EXPECT_EQ(world.Finished, 1);
}
