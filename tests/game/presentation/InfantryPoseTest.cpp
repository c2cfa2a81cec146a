/*
 * Drives an InfantryPose through an Animator over a handful of bare transforms and reads the
 * result straight from those bones. A test writes the animator parameters by name, runs headless
 * frames so that the pose reaches the bones, then checks local rotations and positions. The bones
 * are children of the model, so local values are measured in the model's own space.
 */
#include "presentation/InfantryPose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "PresentationWorld.h"
#include "engine/core/Math.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

class InfantryPoseTest : public ::testing::Test {
protected:
    InfantryPoseTest() {
        Transform& model = animator.GetTransform();
        bones.Torso = &world.Create("Torso", &model, {0.0f, 0.95f, 0.0f}).GetTransform();
        bones.Head = &world.Create("Head", &model, {0.0f, 1.55f, 0.0f}).GetTransform();
        bones.LeftArm = &world.Create("LeftArm", &model, {-0.3f, 1.47f, 0.0f}).GetTransform();
        bones.RightArm = &world.Create("RightArm", &model, {0.3f, 1.47f, 0.0f}).GetTransform();
        bones.LeftLeg = &world.Create("LeftLeg", &model, {-0.12f, 0.95f, 0.0f}).GetTransform();
        bones.RightLeg = &world.Create("RightLeg", &model, {0.12f, 0.95f, 0.0f}).GetTransform();
        animator.SetPose(std::make_unique<InfantryPose>(bones));
    }

    // Pitch of a leg in degrees, -180..180 (positive swings the foot back).
    static float Pitch(const Transform& bone) {
        // The leg hangs along -Y, so this is where the foot points. At rest that is (0, -1, 0),
        // which gives 0 degrees; swung level ahead it is (0, 0, 1), which gives -90.
        const Vector3 down = bone.LocalRotation() * Vector3(0.0f, -1.0f, 0.0f);
        return std::atan2(-down.z, -down.y) * Math::Rad2Deg;
    }

    // Must come first: the animator below is created in this world, and the constructor hangs the
    // bones on that animator's transform.
    PresentationWorld world;
    Animator& animator = world.Create("Model").AddComponent<Animator>();
    InfantryPose::Bones bones;
};

TEST_F(InfantryPoseTest, SpeedSwingsTheLegsAgainstEachOtherAndFurtherWhenRunning) {
    struct Case {
        float Speed;
        float MinStride;
        float MaxStride;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.01f}, Case{0.35f, 20.0f, 32.0f}, Case{1.0f, 45.0f, 52.0f}}) {
        animator.SetFloat("Speed_f", c.Speed);
        float stride = 0.0f;
        // 90 frames are 1.5 s. The largest angle is kept because a single frame may catch the legs
        // passing each other near zero.
        for (int frame = 0; frame < 90; ++frame) {
            world.Frames(1);
            const float left = Pitch(*bones.LeftLeg);
            const float right = Pitch(*bones.RightLeg);
            // The legs must mirror each other on every frame, not only at the peak, so measuring
            // the left one is enough.
            ASSERT_NEAR(left, -right, 0.01f) << "speed " << c.Speed;
            stride = std::max(stride, std::abs(left));
        }
        EXPECT_GE(stride, c.MinStride) << "speed " << c.Speed;
        EXPECT_LE(stride, c.MaxStride) << "speed " << c.Speed;
    }
}

TEST_F(InfantryPoseTest, ShootingRaisesTheGunArmForwards) {
    animator.SetBool("Shoot_b", true);
    animator.SetInteger("WeaponType_int", 3);
    world.Frames(30);
    // The rotated vector keeps length 1, so a z above 0.95 means within about 18 degrees of
    // straight ahead.
    const Vector3 arm = bones.RightArm->LocalRotation() * Vector3(0.0f, -1.0f, 0.0f);
    EXPECT_GT(arm.z, 0.95f);  // pointing ahead, not down
}

TEST_F(InfantryPoseTest, CrouchingLowersTheBody) {
    animator.SetBool("Crouch_b", true);
    world.Frames(30);
    EXPECT_NEAR(bones.Torso->LocalPosition().y, 0.95f - 0.4f, 0.02f);
    EXPECT_NEAR(bones.Head->LocalPosition().y, 1.55f - 0.4f, 0.05f);
}

TEST_F(InfantryPoseTest, DeathFallsOverTheWayItsTypeSays) {
    struct Case {
        int Type;
        Vector3 HeadGoes;
    };
    for (const Case& c : {Case{1, -Math::Forward}, Case{2, Math::Forward}, Case{3, -Math::Right}}) {
        // A world for each case, so that every fall starts from a standing figure with no earlier
        // death parameters.
        PresentationWorld fresh;
        Animator& body = fresh.Create("Model").AddComponent<Animator>();
        InfantryPose::Bones parts;
        parts.Torso = &fresh.Create("Torso", &body.GetTransform(), {0.0f, 0.95f, 0.0f}).GetTransform();
        parts.Head = &fresh.Create("Head", &body.GetTransform(), {0.0f, 1.55f, 0.0f}).GetTransform();
        body.SetPose(std::make_unique<InfantryPose>(parts));
        body.SetInteger("DeathType_int", c.Type);
        body.SetBool("Death_b", true);
        // The fall's length in frames, rounded down, plus two, so the check happens after the body
        // has landed.
        fresh.Frames(static_cast<int>(InfantryPose::FallDuration * 60.0f) + 2);
        const Vector3 head = parts.Head->LocalPosition();
        EXPECT_LT(head.y, 0.3f) << "type " << c.Type;
        // The head stands 1.55 above the model's origin; lying down, nearly all of that length
        // must point the way of the fall.
        EXPECT_GT(glm::dot(head, c.HeadGoes), 1.4f) << "type " << c.Type;
    }
}

}  // namespace
