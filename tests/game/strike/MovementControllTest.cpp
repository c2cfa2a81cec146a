#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Screen.h"
#include "framework/input/IDeviceInputData.h"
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

int Alive(LevelUnits& side) {
    return side.GetAliveUnits().Count();
}

}  // namespace

TEST(MovementControll, ASideWithoutLivingUnitsDecidesTheLevelAtOnceWithoutButtons) {
    struct Case {
        bool EnemyEmpty;
        bool PlayerEmpty;
        bool Won;
    };
    const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "enemy empty " << c.EnemyEmpty << ", player empty " << c.PlayerEmpty);
        StrikeWorld world;
        world.Result.IsComplete = !c.Won;
        world.Start(c.EnemyEmpty ? std::vector<Vector3>{} : FarSpots,
                    c.PlayerEmpty ? std::vector<Vector3>{} : FarSpots);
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
    auto counting =
        world.Missiles->GetMissile().OnCollide.Subscribe([&](const Engine::Collision&) { ++collisions; });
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
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.App.GetTime().FixedDelta(), world.Shifter.StartFixedDeltaTime());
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
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
    world.Frames(8 * Second);  // past the time-out and past what a second fight would take
    EXPECT_EQ(world.State(), State::Fight);
    EXPECT_EQ(world.Finished, 1);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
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
        double planned = world.App.GetTime().GameTime();
        double lastDeath = 0.0;
        LevelUnits& losers = c.Won ? world.Enemy : world.Player;
        LevelUnits& winners = c.Won ? world.Player : world.Enemy;
        while (world.Finished == 0 && world.App.GetTime().GameTime() - planned < 10.0) {
            int before = Alive(losers) + Alive(winners);
            world.Frames(1);
            if (Alive(losers) + Alive(winners) != before) {
                lastDeath = world.App.GetTime().GameTime();
            }
        }
        ASSERT_EQ(world.Finished, 1);
        float duration = MovementControll::FightDuration(2);
        EXPECT_NEAR(lastDeath - planned, duration, 1.5 / 60.0);
        EXPECT_NEAR(world.App.GetTime().GameTime() - planned, duration + 1.0f, 1.5 / 60.0);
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
    EXPECT_THROW(controller.SetEditorValues(1.0f, 2.0f, {}, {}, 1.0f, {10.0f, -10.0f}),
                 std::invalid_argument);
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
        side->GetAliveUnits().ForEach(
            [](MilitantUnit& unit) { EXPECT_FALSE(unit.Fighter().IsFighting().Value()); });
    }
    EXPECT_EQ(world.State(), State::CheckTries);
    EXPECT_TRUE(world.ButtonsShown());
    EXPECT_EQ(world.Finished, 0);
    EXPECT_EQ(secondTurn, 0);
    EXPECT_EQ(Alive(world.Enemy) + Alive(world.Player), 4);
}

namespace {

// One held-touch event with the given movement since the previous frame.
class Drag final : public Gantry::IDeviceInputData {
public:
    explicit Drag(Engine::Vector2 delta) : _delta(delta.x, delta.y, 0.0f) {}
    bool PointerOverUI() const override { return false; }
    Engine::TouchPhase Phase() const override { return Engine::TouchPhase::Moved; }
    Vector3 Position() const override { return Vector3(360.0f, 640.0f, 0.0f); }
    Vector3 Delta() const override { return _delta; }

private:
    Vector3 _delta;
};

float Yaw(const Engine::Transform& transform) {
    Vector3 forward = transform.Forward();
    return Engine::Math::SignedAngle(Engine::Math::Forward, Vector3(forward.x, 0.0f, forward.z),
                                     Engine::Math::Up);
}

}  // namespace

TEST(MovementControll, AMissileThatLeavesTheBattlefieldIsAHarmlessMissAndTheButtonsReturn) {
    StrikeWorld world;
    world.Start(ImpactSpots, FarSpots);
    // Nose 30 degrees up, looking back: away from everything, out through the
    // volume's back face at z = -10 - 20 after some 23 m.
    world.Points("MissileSpawn").SetRotation(Engine::Math::Euler(-30.0f, 180.0f, 0.0f));
    StrikeTest::Click(*world.Strike, "Fire");
    world.Script.Press({360.0f, 400.0f});  // the finger stays down: banners and grey colours
    world.Frames(30);
    ASSERT_EQ(world.State(), State::Control);
    EXPECT_LT(world.Saturation(), 1.0f);
    // Slow flight: 10 m/s for some 2.3 s.
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() != State::Control; }, 3 * Second));
    EXPECT_EQ(world.State(), State::CheckTries);
    EXPECT_FALSE(world.Missiles->IsActive());
    // It ended in the frame it crossed the face (a sixth of a metre a frame).
    EXPECT_LT(world.Missiles->Position().z, -10.0f - StrikeTest::FlightMargin);
    EXPECT_GT(world.Missiles->Position().z, -10.0f - StrikeTest::FlightMargin - 0.5f);
    EXPECT_TRUE(world.ButtonsShown());
    EXPECT_EQ(Alive(world.Enemy), 2);
    EXPECT_EQ(Alive(world.Player), 2);
    EXPECT_EQ(world.Finished, 0);
    EXPECT_FLOAT_EQ(world.Saturation(), 1.0f);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
    // The camera glides back home; the finger's lift changes nothing there.
    world.Script.Release();
    world.Frames(Second + 2);
    EXPECT_NEAR(glm::distance(world.Rig().Position(), world.Points("StartCamera").Position()), 0.0f, 1e-3f);
    EXPECT_EQ(world.State(), State::CheckTries);

    // The next strike flies as the first did.
    world.Points("MissileSpawn").SetRotation(Engine::Math::Euler(45.0f, 0.0f, 0.0f));
    StrikeTest::Click(*world.Strike, "Fire");
    EXPECT_EQ(world.Strike->StrikeCount(), 2);
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Observe; }, 3 * Second));
    EXPECT_EQ(Alive(world.Enemy), 0);
}

TEST(MovementControll, TheTouchThatPressedFireEndsWithoutSpeedingTheMissileUp) {
    StrikeWorld world;
    world.Start(FarSpots, FarSpots);
    // Fire is clicked as its tap is lifted; the lift reaches the flight after the launch.
    world.Script.Press({360.0f, 100.0f});
    world.Frames(1);
    StrikeTest::Click(*world.Strike, "Fire");
    ASSERT_EQ(world.State(), State::Control);
    world.Script.Release();
    world.Frames(2);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::MoveSpeed);
    // The first touch of the flight is its first lift.
    world.Script.Press({360.0f, 400.0f});
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::MoveSpeed);
    world.Script.Release();
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Strike->MoveSpeed, StrikeTest::FastMoveSpeed);
}

TEST(MovementControll, ADragTurnsTheRigByItsShareOfTheScreenWidthPerSecond) {
    struct Case {
        float Dx;
        float Yaw;
    };
    // 60 degrees per second per percent of the 720 pixels: 36 pixels in a
    // 1/60 s frame are 5 percent, 5 degrees; right turns right.
    for (const Case c : {Case{36.0f, 5.0f}, Case{-36.0f, -5.0f}, Case{72.0f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.Dx);
        StrikeWorld world;
        world.Strike->SetEditorValues(StrikeTest::MoveSpeed, StrikeTest::FastMoveSpeed, {60.0f, 90.0f, 0.0f},
                                      {0.0f, 0.0f, 1.0f}, 5.0f, StrikeTest::PitchClamp);
        world.Start(FarSpots, FarSpots);
        StrikeTest::Click(*world.Strike, "Fire");
        world.Frames(1);
        ASSERT_FLOAT_EQ(world.App.GetTime().Delta(), 1.0f / 60.0f);
        ASSERT_FLOAT_EQ(world.App.GetScreen().Width(), 720.0f);
        float before = Yaw(world.Rig());
        float pitch = world.Strike->Rotation();
        world.Strike->ControlMissile(Drag({c.Dx, 0.0f}));
        EXPECT_NEAR(Yaw(world.Rig()) - before, c.Yaw, 1e-3f);
        EXPECT_FLOAT_EQ(world.Strike->Rotation(), pitch);
    }
}

TEST(MovementControll, BannersShownByAHeldFingerGoWhenTheBlastViewStarts) {
    StrikeWorld world;
    Engine::FunctionTemplate banner{
        "Banner", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            return scene.CreateGameObject("Banner", parent);
        }};
    world.NavigatorUI->SetBannerTemplate(&banner);
    world.Start(ImpactSpots, FarSpots);
    StrikeTest::Click(*world.Strike, "Fire");
    world.Script.Press({360.0f, 400.0f});  // held until after the blast
    world.Frames(2);
    EXPECT_EQ(world.NavigatorUI->GetTransform().ChildCount(), 2u);
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Observe; }, 3 * Second));
    world.Frames(1);
    EXPECT_EQ(world.NavigatorUI->GetTransform().ChildCount(), 0u);
}

TEST(MovementControll, TheBlastViewBacksAwayTwoAndFourRadiiButStopsShortOfWallsAndGround) {
    const float r = StrikeTest::ExplosionRadius;
    struct Case {
        const char* Name;
        Vector3 Rig;
        float Pitch;  // of the camera, nose down positive
        bool Wall;    // a wall 4 m behind the rig
        Vector3 Start;
        Vector3 Exit;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        // Looking 45 degrees down: backwards is up and back, where nothing stands.
        {"open air",
         {0.0f, 10.0f, 0.0f},
         45.0f,
         false,
         {0.0f, 10.0f + 2 * r * s, -2 * r * s},
         {0.0f, 10.0f + 4 * r * s, -4 * r * s}},
        // The wall's face is 3.9 m back: both stops keep a metre from it.
        {"wall", {0.0f, 2.0f, 0.0f}, 0.0f, true, {0.0f, 2.0f, -2.9f}, {0.0f, 2.0f, -2.9f}},
        // Closer to the wall than that, the camera stays where it watched from.
        {"wall at arm's length", {0.0f, 2.0f, -3.5f}, 0.0f, true, {0.0f, 2.0f, -3.5f}, {0.0f, 2.0f, -3.5f}},
        // Looking 45 degrees up from 2 m: backwards meets the ground 2 m back;
        // the stops stand a metre above it, not on it.
        {"ground", {0.0f, 2.0f, 0.0f}, -45.0f, false, {0.0f, 1.0f, -1.0f}, {0.0f, 1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StrikeWorld world;
        if (c.Wall) {
            Engine::GameObject& wall = world.App.GetScene().CreateGameObject("Wall");
            wall.GetTransform().SetPosition({0.0f, 2.0f, -4.0f});
            wall.AddComponent<Engine::BoxCollider>().SetSize({10.0f, 10.0f, 0.2f});
        }
        world.Frames(1);
        world.Rig().SetPositionAndRotation(c.Rig, Engine::Math::Identity);
        world.Eye().SetLocalRotation(Engine::Math::Euler(c.Pitch, 0.0f, 0.0f));
        MovementControll::ObserveExplosionData data = world.Strike->GetObserveExplosionData();
        EXPECT_NEAR(glm::distance(data.StartPoint.Position, c.Start), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(data.ExitPoint.Position, c.Exit), 0.0f, 1e-3f);
        // Both stops look towards where the blast was watched from.
        for (const Waypoint& stop : {data.StartPoint, data.ExitPoint}) {
            if (glm::distance(stop.Position, c.Rig) < 1e-3f) {
                continue;  // no direction to look along
            }
            Vector3 look = stop.Rotation * Engine::Math::Forward;
            EXPECT_NEAR(glm::distance(look, Engine::Math::Normalize(c.Rig - stop.Position)), 0.0f, 1e-3f);
        }
    }
}

TEST(MovementControll, PrepareFightGivesUpOnTheMarchAfterFiveRealSecondsAtTenTimesSpeed) {
    StrikeWorld world;
    world.Fill(world.Enemy, FarSpots, 10, 0.15f);
    world.Fill(world.Player, ImpactSpots, 10, 0.15f);
    world.Start();
    // Every unit is sent 20 m off at 15 cm/s, steadily closing in: 13 real
    // seconds even at ten times speed.
    for (LevelUnits* side : {&world.Enemy, &world.Player}) {
        side->GetAliveUnits().ForEach([](MilitantUnit& unit) {
            const Engine::Transform& at = unit.GetTransform();
            unit.Patrol().SetWaypoint(Waypoint(at.Position() + Vector3(0.0f, 0.0f, -20.0f), at.Rotation()));
        });
    }
    world.Frames(1);
    StrikeTest::Click(*world.Strike, "Fight");
    ASSERT_EQ(world.State(), State::PrepareFight);
    // 4.9 real seconds are 49 game seconds at ten times speed.
    world.Frames(294);
    EXPECT_EQ(world.State(), State::PrepareFight);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 10.0f);
    world.Frames(12);
    EXPECT_EQ(world.State(), State::Fight);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
}
