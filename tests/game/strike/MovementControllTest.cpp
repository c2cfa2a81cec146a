#include <gtest/gtest.h>

#include <cmath>

#include "game/strike/StrikeWorld.h"

using namespace Volley;
using StrikeTest::StrikeWorld;
using State = MovementControll::State;
using Engine::Vector3;

namespace {

constexpr int Second = 60;  // frames

// Player units well away from the origin, where the missile lands.
const std::vector<Vector3> FarSpots{{15.0f, 0.0f, 15.0f}, {-15.0f, 0.0f, 15.0f}};
const std::vector<Vector3> ImpactSpots{{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.5f}};

int Alive(LevelUnits& side) { return side.GetAliveUnits().Count(); }

}  // namespace

TEST(MovementControll, ASideWithoutLivingUnitsDecidesTheLevelAtOnceWithoutButtons) {
    struct Case {
        bool EnemyEmpty;
        bool PlayerEmpty;
        bool Won;
    };
    const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy empty " << c.EnemyEmpty << ", player empty " << c.PlayerEmpty);
        StrikeWorld world;
        world.Result.IsComplete = !c.Won;
        world.Start(c.EnemyEmpty ? std::vector<Vector3>{} : FarSpots, c.PlayerEmpty ? std::vector<Vector3>{} : FarSpots);
        EXPECT_EQ(world.Finished, 1);
        EXPECT_EQ(world.Result.IsComplete, c.Won);
        world.Frames(2 * Second);
        EXPECT_FALSE(world.ButtonsShown());
        EXPECT_EQ(world.State(), State::CheckTries);
        EXPECT_EQ(world.Finished, 1);
    }
}

TEST(MovementControll, AStrikeFliesAtTheSlowSpeedExplodesOnceAndReturnsToTheButtons) {
    StrikeWorld world;
    world.Start(ImpactSpots, FarSpots);
    ASSERT_TRUE(world.ButtonsShown());
    StrikeTest::Click(*world.Strike, "Fire");
    EXPECT_FALSE(world.ButtonsShown());
    EXPECT_EQ(world.State(), State::Control);
    EXPECT_EQ(world.Strike->StrikeCount(), 1);
    EXPECT_TRUE(world.Missiles->IsActive());
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::MoveSpeed);
    EXPECT_NEAR(world.Strike->Rotation(), -45.0f, 1e-3f);  // the spawn point looks 45 degrees down

    int collisions = 0;
    auto counting = world.Missiles->GetMissile().OnCollide.Subscribe([&](const Engine::Collision&) { ++collisions; });
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Observe; }, 3 * Second));
    EXPECT_EQ(collisions, 1);
    EXPECT_FALSE(world.Missiles->IsActive());
    EXPECT_EQ(Alive(world.Enemy), 0);
    EXPECT_EQ(Alive(world.Player), 2);
    EXPECT_FALSE(world.FriendlyFire->GetGameObject().ActiveSelf());
    // The camera backs away from the blast up the flight line, four blast radii in three real seconds.
    world.Frames(3 * Second + 6);
    EXPECT_EQ(world.State(), State::Observe);
    EXPECT_NEAR(world.Rig().Position().y, 4.0f * StrikeTest::ExplosionRadius * std::sqrt(0.5f), 1.5f);

    // Four real seconds of slow motion, then the level is decided: no enemy is left.
    world.Frames(Second);
    EXPECT_EQ(collisions, 1);
    EXPECT_EQ(world.State(), State::CheckTries);
    EXPECT_EQ(world.Finished, 1);
    EXPECT_TRUE(world.Result.IsComplete);
    EXPECT_FLOAT_EQ(Engine::Time::Current().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::Current().FixedDelta(), world.Shifter.StartFixedDeltaTime());
}

TEST(MovementControll, KillingSeveralOwnUnitsShowsTheFriendlyFireNoticeThatKillingNoneDoesNot) {
    struct Case {
        bool PlayerAtImpact;
        bool Notice;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "player at the impact " << c.PlayerAtImpact);
        StrikeWorld world;
        world.Start(c.PlayerAtImpact ? FarSpots : ImpactSpots, c.PlayerAtImpact ? ImpactSpots : FarSpots);
        StrikeTest::Click(*world.Strike, "Fire");
        ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Observe; }, 3 * Second));
        EXPECT_EQ(Alive(world.Player), c.PlayerAtImpact ? 0 : 2);
        EXPECT_EQ(world.FriendlyFire->GetGameObject().ActiveSelf(), c.Notice);
        // Two soldiers died in the blast: one notice.
        EXPECT_EQ(world.FriendlyFire->TimesShown(), c.Notice ? 1 : 0);
        // A death after the strike (here: by hand) raises no notice.
        world.FriendlyFire->GetGameObject().SetActive(false);
        StrikeTest::KillAll(world.Enemy);
        StrikeTest::KillAll(world.Player);
        EXPECT_FALSE(world.FriendlyFire->GetGameObject().ActiveSelf());
        EXPECT_EQ(world.FriendlyFire->TimesShown(), c.Notice ? 1 : 0);
    }
}

TEST(MovementControll, TouchesSwitchTheSpeedAndDragsStopThePitchExactlyAtItsBound) {
    StrikeWorld world;
    world.Start(FarSpots, FarSpots);
    StrikeTest::Click(*world.Strike, "Fire");
    // Press, drag far upwards (nose up), lift.
    world.Script.Press({360.0f, 400.0f}).MoveTo({360.0f, 1200.0f}, 10);
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::MoveSpeed);
    world.Frames(10);
    EXPECT_FLOAT_EQ(world.Strike->Rotation(), StrikeTest::PitchClamp.y);
    EXPECT_NEAR(Engine::Math::SignedAngle(world.Eye().Up(), Engine::Math::Up, Engine::Math::Right),
                StrikeTest::PitchClamp.y, 1e-2f);
    // Dragging back moves off the bound at once.
    world.Script.MoveTo({360.0f, 1180.0f}, 1);
    world.Frames(1);
    EXPECT_LT(world.Strike->Rotation(), StrikeTest::PitchClamp.y);
    world.Script.Release();
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::FastMoveSpeed);
    world.Script.Press({360.0f, 400.0f});
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::MoveSpeed);
}

TEST(MovementControll, PrepareFightWithEveryUnitOnItsPointEntersFightOnceDuringItsEntry) {
    StrikeWorld world;
    world.Start(FarSpots, ImpactSpots);
    world.Frames(Second / 2);  // everyone stands on their own spot
    StrikeTest::Click(*world.Strike, "Fight");
    EXPECT_EQ(world.State(), State::Fight);
    EXPECT_FLOAT_EQ(Engine::Time::Current().TimeScale(), 1.0f);
    world.Frames(8 * Second);  // past the time-out and past what a second fight would take
    EXPECT_EQ(world.State(), State::Fight);
    EXPECT_EQ(world.Finished, 1);
    EXPECT_FLOAT_EQ(Engine::Time::Current().TimeScale(), 1.0f);
}

TEST(MovementControll, TheFightDecidesByThePowerShareAndReportsOneSecondAfterTheLastDeath) {
    struct Case {
        int EnemyPower;
        int PlayerPower;
        bool Won;
    };
    // Equal power counts for the player.
    for (const Case c : {Case{10, 10, true}, Case{20, 10, false}}) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.EnemyPower << ", player " << c.PlayerPower);
        StrikeWorld world;
        world.Start(FarSpots, ImpactSpots, c.EnemyPower, c.PlayerPower);
        world.Frames(Second / 2);
        StrikeTest::Click(*world.Strike, "Fight");
        ASSERT_EQ(world.State(), State::Fight);
        world.Frames(1);  // the fight is planned on the next frame
        EXPECT_EQ(world.Result.IsComplete, c.Won);
        double planned = Engine::Time::Current().GameTime();
        double lastDeath = 0.0;
        LevelUnits& losers = c.Won ? world.Enemy : world.Player;
        LevelUnits& winners = c.Won ? world.Player : world.Enemy;
        while (world.Finished == 0 && Engine::Time::Current().GameTime() - planned < 10.0) {
            int before = Alive(losers) + Alive(winners);
            world.Frames(1);
            if (Alive(losers) + Alive(winners) != before) {
                lastDeath = Engine::Time::Current().GameTime();
            }
        }
        ASSERT_EQ(world.Finished, 1);
        float duration = MovementControll::FightDuration(2);
        EXPECT_NEAR(lastDeath - planned, duration, 1.5 / 60.0);
        EXPECT_NEAR(Engine::Time::Current().GameTime() - planned, duration + 1.0f, 1.5 / 60.0);
        EXPECT_EQ(Alive(losers), 0);
        // Losses stay strictly below the loser's whole power: at least one winner lives.
        EXPECT_GE(Alive(winners), 1);
    }
}

TEST(MovementControll, FightDurationGrowsWithTheLosersUpToFourSeconds) {
    const float expected[] = {0.5f, 1.2f, 1.9f, 2.6f, 3.3f, 4.0f, 4.0f, 4.0f};
    for (int n = 0; n < 8; ++n) {
        EXPECT_NEAR(MovementControll::FightDuration(n), expected[n], 1e-5f) << n;
    }
}

TEST(MovementControll, AnInvertedPitchClampIsRejected) {
    MovementControll controller;
    EXPECT_THROW(controller.SetEditorValues(1.0f, 2.0f, {}, {}, 1.0f, {10.0f, -10.0f}), std::invalid_argument);
}

TEST(MovementControll, WaitForTouchEndsTheTurnAndCallsBackOnEveryTouchStart) {
    StrikeWorld world;
    world.Start(FarSpots, FarSpots);
    StrikeTest::Click(*world.Strike, "Fire");
    int touches = 0;
    world.Strike->WaitForTouch([&] { ++touches; });
    EXPECT_FALSE(world.Strike->IsRunning());
    EXPECT_EQ(world.Rig().Position(), world.Points("StartCamera").Position());
    world.Script.Tap({100.0f, 100.0f}).Wait(2).Tap({200.0f, 200.0f});
    world.Frames(6);
    EXPECT_EQ(touches, 2);
    world.Strike->FinishControll();
    world.Script.Tap({100.0f, 100.0f});
    world.Frames(3);
    EXPECT_EQ(touches, 2);
}

TEST(MovementControll, AStrikeAfterThePlayersLastUnitDiedStillExplodesAndTheLevelIsLostAfterwards) {
    StrikeWorld world;
    world.Start(FarSpots, FarSpots);
    StrikeTest::Click(*world.Strike, "Fire");
    world.Frames(2);
    StrikeTest::KillAll(world.Player);  // as a delayed chain explosion would
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Observe; }, 3 * Second));
    EXPECT_FALSE(world.Missiles->IsActive());
    EXPECT_FALSE(world.FriendlyFire->GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Finished, 0);
    world.Frames(4 * Second + 2);
    EXPECT_EQ(world.Finished, 1);
    EXPECT_FALSE(world.Result.IsComplete);
    EXPECT_FALSE(world.ButtonsShown());
}

TEST(MovementControll, ANewTurnStartedBeforeTheFightIsPlannedCancelsThatFight) {
    StrikeWorld world;
    world.Start(FarSpots, ImpactSpots);
    world.Frames(Second / 2);
    StrikeTest::Click(*world.Strike, "Fight");
    ASSERT_EQ(world.State(), State::Fight);
    int secondTurn = 0;
    world.Strike->StartControll([&] { ++secondTurn; });  // before the fight's first frame
    world.Frames(8 * Second);
    for (LevelUnits* side : {&world.Enemy, &world.Player}) {
        side->GetAliveUnits().ForEach([](MilitantUnit& unit) { EXPECT_FALSE(unit.Fighter().IsFighting().Value()); });
    }
    EXPECT_EQ(world.State(), State::CheckTries);
    EXPECT_TRUE(world.ButtonsShown());
    EXPECT_EQ(world.Finished, 0);
    EXPECT_EQ(secondTurn, 0);
    EXPECT_EQ(Alive(world.Enemy) + Alive(world.Player), 4);
}
