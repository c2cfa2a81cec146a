/*
 * Follows one parentless TankTurret through idle turning, aiming and exploding. Headings and
 * durations are pinned to single values, so the yaw can be predicted frame by frame, at 60 frames
 * to the second.
 */
#include "presentation/TankTurret.h"

#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/core/Math.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

class TankTurretTest : public ::testing::Test {
protected:
    float Yaw() const { return Math::EulerAngles(turret.GetTransform().LocalRotation()).y; }

    PresentationWorld world;
    TankTurret& turret = world.Create("Turret").AddComponent<TankTurret>();
};

// One fixed heading and turn length, so the path of a turn is known.
TankTurret::Settings Fixed(float yaw, float turn, float wait) {
    // Both ends of each range are equal, which leaves a random pick only one possible result.
    return {{yaw, yaw}, {turn, turn}, {wait, wait}, 1.0f};
}

TEST_F(TankTurretTest, AOneSecondTurnStepsEveryFrameAndLandsOnItsHeading) {
    turret.Configure(Fixed(60.0f, 1.0f, 10.0f), nullptr);
    turret.PlayIdle();
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);  // starts on the next frame
    // 60 degrees over 60 frames is one degree a frame, so frame 30 must read 30. The last frame is
    // checked apart, with a tighter tolerance.
    for (int frame = 1; frame <= 59; ++frame) {
        world.Frames(1);
        ASSERT_NEAR(Yaw(), 60.0f * frame / 60.0f, 0.05f) << "frame " << frame;
    }
    world.Frames(1);
    EXPECT_NEAR(Yaw(), 60.0f, 0.01f);
    // Two seconds, well inside the 10 s pause, so no new turn may begin.
    world.Frames(120);  // pausing
    EXPECT_NEAR(Yaw(), 60.0f, 0.01f);
}

TEST_F(TankTurretTest, AnInstantTurnStillReachesItsHeading) {
    turret.Configure(Fixed(40.0f, 0.0f, 10.0f), nullptr);
    turret.PlayWalking();
    world.Frames(1);
    EXPECT_NEAR(Yaw(), 40.0f, 0.01f);
}

TEST_F(TankTurretTest, IdleRequestsWhileTurningDoNotRestartTheTurn) {
    turret.Configure(Fixed(30.0f, 1.0f, 10.0f), nullptr);
    turret.PlayIdle();
    world.Frames(30);
    const float halfway = Yaw();
    turret.StartIdleAnimation();
    turret.PlayRunning();
    world.Frames(1);
    // 30 degrees in 60 frames is 0.5 a frame. A turn restarted from halfway would cover the
    // remaining 15 degrees at only 0.25 a frame and fail.
    EXPECT_NEAR(Yaw(), halfway + 0.5f, 0.05f);
}

TEST_F(TankTurretTest, AimingStopsTheIdleTurnsAndFacesAcrossTheGround) {
    // The pause is just 0.1 s, so an idle loop that survived the aim would move the turret again
    // within the 120 frames below.
    turret.Configure(Fixed(30.0f, 1.0f, 0.1f), nullptr);
    turret.PlayIdle();
    world.Frames(10);
    GameObject& above = world.Create("Above");
    above.GetTransform().SetPosition({0.0f, 25.0f, 0.0f});
    turret.RotateShootTarget(above.GetTransform(), 0.2f);
    EXPECT_FALSE(turret.IsIdling());
    world.Frames(120);
    // The target is straight above, so there is no ground direction and the turret settles at
    // identity.
    EXPECT_NEAR(Math::Angle(turret.GetTransform().Rotation(), Math::Identity), 0.0f, 0.05f);
}

TEST_F(TankTurretTest, ExplodingEndsIdlingAndShooting) {
    turret.PlayIdle();
    turret.PlayShooting();
    turret.PlayExplode(ExplosionData{});
    EXPECT_FALSE(turret.IsIdling());
    EXPECT_FALSE(turret.IsShooting());
}

}  // namespace
