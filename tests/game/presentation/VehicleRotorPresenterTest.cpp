/*
 * Drives one rotor through presenter calls and counted frames, and reads the result back as its
 * local yaw. The spin is set first, any of the movement calls starts it, further calls leave it
 * running, and an explosion ends it. Each test gets a fresh world and rotor, so angles count from
 * zero.
 */
#include "presentation/VehicleRotorPresenter.h"

#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/core/Math.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

class VehicleRotorPresenterTest : public ::testing::Test {
protected:
    float Yaw() const { return Math::EulerAngles(rotor.GetTransform().LocalRotation()).y; }

    PresentationWorld world;
    VehicleRotorPresenter& rotor = world.Create("Rotor").AddComponent<VehicleRotorPresenter>();
};

TEST_F(VehicleRotorPresenterTest, SpinsFullTurnsAtAnEvenPace) {
    rotor.SetSpin({0.0f, 360.0f, 0.0f}, 1.0f);
    rotor.PlayIdle();
    // At 60 frames a second, 15 frames are 0.25 s and 360 degrees a second gives 90. After 75
    // frames the total is 450, which reads as 90 again.
    world.Frames(15);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
    world.Frames(30);
    EXPECT_NEAR(Yaw(), 270.0f, 0.5f);
    world.Frames(30);  // into the second turn
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
}

TEST_F(VehicleRotorPresenterTest, RepeatedRequestsKeepTheSameSpin) {
    rotor.SetSpin({0.0f, 360.0f, 0.0f}, 1.0f);
    rotor.PlayWalking();
    world.Frames(15);
    rotor.PlayRunning();
    rotor.PlayIdle();
    world.Frames(15);
    // Had the later calls restarted the spin, only the last 15 frames would count and the yaw
    // would be 90.
    EXPECT_NEAR(Yaw(), 180.0f, 0.5f);
}

TEST_F(VehicleRotorPresenterTest, ShootingLeavesItSpinningAndExplodingStopsIt) {
    rotor.PlayIdle();
    rotor.PlayShooting();
    rotor.StopShooting();
    EXPECT_FALSE(rotor.RotateShootTarget(rotor.GetTransform(), 1.0f).IsActive());
    EXPECT_TRUE(rotor.IsSpinning());
    rotor.PlayExplode(ExplosionData{});
    EXPECT_FALSE(rotor.IsSpinning());
    const float stopped = Yaw();
    world.Frames(10);
    EXPECT_FLOAT_EQ(Yaw(), stopped);
}

}  // namespace
