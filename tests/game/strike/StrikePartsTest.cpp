/*
 * Checks the time, camera and missile parts of the strike in a fresh StrikeWorld per test, without
 * starting a turn. Frames are run where a part advances with the frame loop. The results are read
 * back from the engine clock, the rig and eye transforms, the scenery's saturation and the
 * collision reports.
 */
#include <gtest/gtest.h>

#include "game/strike/StrikeWorld.h"

using namespace Volley;
using Engine::Vector3;
using StrikeTest::StrikeWorld;

namespace {

// Frames in one real second: a frame counts as 1/60 s, so 3 * Second runs 180 frames.
constexpr int Second = 60;

}  // namespace

TEST(SlowDownEffector, SlowMotionScalesThePhysicsStepAndEndsAtNormalTimeAfterFourRealSeconds) {
    StrikeWorld world;
    Engine::Time& time = world.App.GetTime();
    float start = world.Shifter.StartFixedDeltaTime();
    bool completed = false;
    // Nothing else in this test starts the effect; observing it with a completion handler is
    // enough.
    world.SlowDown.Observe().OnComplete([&] { completed = true; });
    world.Frames(1);
    EXPECT_NEAR(time.TimeScale(), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(time.FixedDelta(), start * time.TimeScale());
    // Makes 181 frames in all, just past three seconds. The 61 frames further down bring the total
    // to 242, just past the 240 that make four seconds. Both are counted in real time, although
    // the clock is slowed meanwhile.
    world.Frames(3 * Second);  // in the grey second
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(time.FixedDelta(), start * 0.1f);
    EXPECT_FLOAT_EQ(world.Saturation(), 0.0f);
    world.Frames(Second + 1);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.FixedDelta(), start);
    EXPECT_FLOAT_EQ(world.Saturation(), 1.0f);
}

TEST(SlowDownEffector, ATouchShorterThanTheDrainCompletesItAndEndsInFullColourAtNormalTime) {
    StrikeWorld world;
    world.SlowDown.StartSlowDown();
    world.Frames(6);  // a tenth of a second: the drain is under way
    EXPECT_GT(world.Saturation(), 0.1f);
    EXPECT_LT(world.Saturation(), 1.0f);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);  // holding a finger only drains the colour
    world.SlowDown.FinishSlowDown();
    // Full colour is expected at once, with no frame run since the finish.
    EXPECT_FLOAT_EQ(world.Saturation(), 1.0f);
    world.Frames(60);  // the completed drain never comes back
    EXPECT_FLOAT_EQ(world.Saturation(), 1.0f);
    EXPECT_FLOAT_EQ(world.App.GetTime().TimeScale(), 1.0f);
    // Left alone, the drain stops at 0.1.
    world.SlowDown.StartSlowDown();
    // Two thirds of a second is enough for the whole drain, so the 60 frames above would have
    // shown a drain that was still running.
    world.Frames(40);
    EXPECT_FLOAT_EQ(world.Saturation(), 0.1f);
}

TEST(SlowDownEffector, RewindRunsTenTimesFasterWithTheSameStepUntilFinished) {
    StrikeWorld world;
    Engine::Time& time = world.App.GetTime();
    float start = time.FixedDelta();
    world.SlowDown.StartSlowDown();
    world.SlowDown.Rewind();
    EXPECT_FLOAT_EQ(time.TimeScale(), 10.0f);
    // Unlike slow motion, where the step shrinks with the scale, the rewind leaves the physics
    // step alone.
    EXPECT_FLOAT_EQ(time.FixedDelta(), start);
    world.SlowDown.FinishSlowDown();
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.FixedDelta(), start);
}

TEST(TimeShifter, NegativeScalesBecomeZeroAndOnlyShiftTimeToMovesTheStep) {
    StrikeWorld world;
    Engine::Time& time = world.App.GetTime();
    float start = world.Shifter.StartFixedDeltaTime();
    world.Shifter.ShiftTimeTo(-2.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_EQ(time.FixedDelta(), 0.0f);
    // The step stays at the zero left by the call before, which shows that this variant touches
    // the scale alone.
    world.Shifter.ShiftTimeOnlyTo(0.5f);
    EXPECT_EQ(time.TimeScale(), 0.5f);
    EXPECT_EQ(time.FixedDelta(), 0.0f);
    world.Shifter.NormalizeTime();
    // The step has to come from the stored start value, since the current one is zero and no
    // scaling could bring it back.
    EXPECT_EQ(time.FixedDelta(), start);
}

TEST(CameraService, AlignToDropsTheRollAndSplitsYawAndPitchBetweenRigAndCamera) {
    StrikeWorld world;
    Engine::GameObject& target = world.App.GetScene().CreateGameObject("Target");
    target.GetTransform().SetPositionAndRotation({1.0f, 5.0f, 2.0f},
                                                 Engine::Math::Euler(20.0f, 70.0f, 30.0f));
    world.Camera->AlignTo(target.GetTransform(), {0.0f, 0.0f, 2.0f});
    Vector3 rigAngles = world.Rig().EulerAngles();
    EXPECT_NEAR(rigAngles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rigAngles.y, 70.0f, 1e-3f);
    EXPECT_NEAR(rigAngles.z, 0.0f, 1e-3f);
    Vector3 eyeLocal = world.Eye().LocalEulerAngles();
    EXPECT_NEAR(eyeLocal.x, 20.0f, 1e-3f);
    EXPECT_NEAR(eyeLocal.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eyeLocal.z, 0.0f, 1e-3f);
    // The offset is turned by the target's whole rotation and subtracted, so the rig stands 2 m
    // behind the target along its view.
    Vector3 expected =
        Vector3(1.0f, 5.0f, 2.0f) - target.GetTransform().Rotation() * Vector3(0.0f, 0.0f, 2.0f);
    EXPECT_NEAR(glm::distance(world.Rig().Position(), expected), 0.0f, 1e-4f);
}

TEST(CameraService, MoveForwardFollowsThePitchedViewAndStopsWithTime) {
    StrikeWorld world;
    // Only the eye is pitched and the rig stays level, so the downward part of the move can come
    // only from the eye.
    world.Eye().SetLocalRotation(Engine::Math::Euler(30.0f, 0.0f, 0.0f));
    world.Frames(1);
    world.Camera->MoveForward(6.0f);
    Vector3 moved = world.Rig().Position();
    EXPECT_LT(moved.y, 0.0f);
    EXPECT_GT(moved.z, 0.0f);
    // 6 m/s over one frame of 1/60 s is 0.1 m.
    EXPECT_NEAR(glm::length(moved), 6.0f / 60.0f, 1e-4f);
    world.App.GetTime().SetTimeScale(0.0f);
    world.Frames(1);
    world.Camera->MoveForward(6.0f);
    EXPECT_EQ(world.Rig().Position(), moved);
}

TEST(Missile, ReportsEachCollisionWhileActiveAndNothingOnceHidden) {
    StrikeWorld world;
    Missile& missile = world.Missiles->GetMissile();
    int collisions = 0;
    auto counting = missile.OnCollide.Subscribe([&](const Engine::Collision&) { ++collisions; });
    Engine::GameObject& spawn = world.App.GetScene().CreateGameObject("Spawn");
    spawn.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    world.Missiles->Spawn(spawn.GetTransform());
    world.Missiles->Spawn(spawn.GetTransform());  // again: only moves it
    EXPECT_TRUE(world.Missiles->IsActive());
    world.Frames(2);
    EXPECT_EQ(collisions, 0);
    // The ground's top is at y = 0 and the missile's radius is 0.3 m, so a centre at 0.1 m
    // overlaps it by 0.2 m.
    world.Missiles->Move({0.0f, 0.1f, 0.0f}, Engine::Math::Identity);  // into the ground's top
    world.Frames(3);
    EXPECT_GE(collisions, 1);
    world.Missiles->Hide();
    EXPECT_FALSE(world.Missiles->IsActive());
    int before = collisions;
    // The missile was hidden where it touched the ground, so a missile that still reported would
    // raise the count here.
    world.Frames(3);
    EXPECT_EQ(collisions, before);
    EXPECT_EQ(missile.GetExplosionData({1.0f, 2.0f, 3.0f}),
              (ExplosionData{{1.0f, 2.0f, 3.0f}, StrikeTest::ExplosionRadius, 10.0f, 0.5f}));
}

TEST(Missile, AFastMoveThroughAThinWallIsReportedAtTheWall) {
    StrikeWorld world;
    Engine::GameObject& wall = world.App.GetScene().CreateGameObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 5.0f, 10.0f});
    wall.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 4.0f, 0.1f});
    world.Frames(1);
    Missile& missile = world.Missiles->GetMissile();
    std::vector<Vector3> points;
    auto recording = missile.OnCollide.Subscribe(
        [&](const Engine::Collision& collision) { points.push_back(collision.Contacts[0].Point); });
    Engine::GameObject& spawn = world.App.GetScene().CreateGameObject("Spawn");
    spawn.GetTransform().SetPosition({0.0f, 5.0f, 5.0f});
    world.Missiles->Spawn(spawn.GetTransform());
    world.Missiles->Move({0.0f, 5.0f, 15.0f}, Engine::Math::Identity);  // 10 m in one frame
    ASSERT_EQ(points.size(), 1u);
    // The wall is 0.1 m thick and centred on z = 10, so its near face lies at 10 - 0.05 = 9.95.
    EXPECT_NEAR(points[0].z, 9.95f, 1e-3f);
    // A hidden missile is only placed.
    world.Missiles->Hide();
    // The way back crosses the same wall, yet the count must stay at one.
    world.Missiles->Move({0.0f, 5.0f, 5.0f}, Engine::Math::Identity);
    EXPECT_EQ(points.size(), 1u);
}
