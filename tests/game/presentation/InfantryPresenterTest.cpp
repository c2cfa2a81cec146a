/*
 * Checks how InfantryPresenter passes requests on to the animator, the gun, the materials and the
 * bone bodies of one armed soldier. Turning and firing need frames to unfold, so those tests step
 * the world and then count muzzle particles or compare rotations. Death and explosion act at once,
 * and their first checks come before another frame runs.
 */
#include "presentation/InfantryPresenter.h"

#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "presentation/RagdollLayer.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;
using PresentationTesting::Soldier;

namespace {

class InfantryPresenterTest : public ::testing::Test {
protected:
    PresentationWorld world;
    std::shared_ptr<Material> uniform = std::make_shared<Material>("Uniform");
    // Built after the world and the material, which its constructor uses. The last argument gives
    // it a gun that flashes every 0.5 s.
    Soldier soldier{world, uniform, true};
    InfantryPresenter& presenter = *soldier.presenter;
};

TEST_F(InfantryPresenterTest, TurnsAcrossTheGroundTowardsItsTarget) {
    struct Case {
        const char* Name;
        Vector3 Target;
        Quaternion Expected;
    };
    // Only the ground direction counts: (5, 30, 0) is a plain 90 degree turn despite its height. A
    // target straight above has no ground direction, and the turn ends at identity.
    const Case cases[] = {{"to the right and up high", {5.0f, 30.0f, 0.0f}, Math::Euler(0.0f, 90.0f, 0.0f)},
                          {"behind", {0.0f, -2.0f, -4.0f}, Math::Euler(0.0f, 180.0f, 0.0f)},
                          {"straight above", {0.0f, 10.0f, 0.0f}, Math::Identity}};
    for (const Case& c : cases) {
        // Starting at 45 degrees keeps every case from passing without a turn, above all the one
        // that expects identity.
        soldier.root->GetTransform().SetRotation(Math::Euler(0.0f, 45.0f, 0.0f));
        GameObject& target = world.Create("Target");
        target.GetTransform().SetPosition(c.Target);
        Tween turn = presenter.RotateShootTarget(target.GetTransform(), 0.5f);
        // 40 frames are about 0.67 s, past the end of the 0.5 s turn.
        world.Frames(40);
        EXPECT_FALSE(turn.IsActive()) << c.Name;
        EXPECT_NEAR(Math::Angle(soldier.root->GetTransform().Rotation(), c.Expected), 0.0f, 0.05f) << c.Name;
    }
}

TEST_F(InfantryPresenterTest, ShootingFlashesTheGunUntilStopped) {
    presenter.PlayShooting();
    EXPECT_TRUE(soldier.animator->GetBool("Shoot_b"));
    world.Frames(1);
    EXPECT_EQ(soldier.muzzle->ParticleCount(), 1u);  // on the first update
    world.Frames(60);                                // just over a second in all: flashes at 0.5 s and 1.0 s
    EXPECT_EQ(soldier.muzzle->ParticleCount(), 3u);

    presenter.StopShooting();
    // Another full second, in which a loop still running would have added flashes.
    world.Frames(60);
    EXPECT_EQ(soldier.muzzle->ParticleCount(), 3u);
    EXPECT_FALSE(soldier.weapon->IsShooting());
}

TEST_F(InfantryPresenterTest, EveryFlashFiresATracerWhenTheGunHasOne) {
    // The tracer counts like the muzzle, one lasting particle for each play, so the two totals can
    // be compared directly.
    ParticleEffect& tracer =
        PresentationWorld::CountingMuzzle(world.Create("Tracer", &soldier.weapon->GetTransform()));
    soldier.weapon->SetTracer(&tracer);
    presenter.PlayShooting();
    world.Frames(61);  // flashes at 0, 0.5 s and 1.0 s
    EXPECT_EQ(soldier.muzzle->ParticleCount(), 3u);
    EXPECT_EQ(tracer.ParticleCount(), 3u);
}

TEST_F(InfantryPresenterTest, StartingTwiceLeavesOneFlashLoop) {
    soldier.weapon->StartShooting();
    soldier.weapon->StartShooting();
    world.Frames(61);
    EXPECT_EQ(soldier.muzzle->ParticleCount(), 3u);  // as from one start: at 0, 0.5 s and 1.0 s
}

TEST_F(InfantryPresenterTest, DeathGreysTheSoldierAndSilencesItsGun) {
    // Firing first gives the check on the gun its meaning: it must be the death that stops it.
    presenter.PlayShooting();
    presenter.PlayDeath();
    EXPECT_TRUE(soldier.animator->GetBool("Death_b"));
    EXPECT_FALSE(soldier.weapon->IsShooting());
    for (Rigidbody* bone : soldier.bones) {
        EXPECT_FLOAT_EQ(bone->GetComponent<MeshRenderer>()->SharedMaterial()->Saturation(), 0.0f);
        EXPECT_TRUE(bone->IsKinematic());  // dying in the fight plays the fall, not the ragdoll
    }
}

TEST_F(InfantryPresenterTest, ExplodingThrowsEveryBoneAwayFromTheBlast) {
    presenter.PlayShooting();
    world.Frames(2);
    // All the bones are inside the radius of 6; the farthest, the head at (0, 1.7, 0), is about
    // 2.6 away.
    const Vector3 blast{-2.0f, 0.0f, 0.0f};
    presenter.PlayExplode(ExplosionData{blast, 6.0f, 30.0f, 1.0f});

    EXPECT_FALSE(soldier.animator->Enabled());
    EXPECT_FALSE(soldier.weapon->IsShooting());  // a thrown body does not keep firing
    for (Rigidbody* bone : soldier.bones) {
        EXPECT_FALSE(bone->IsKinematic());
        // The push starts one unit of lift below the centre, at (-2, -1, 0). The torso at (0, 1.2,
        // 0) is therefore thrown along (2, 2.2, 0), to the right and upwards. No frame has run
        // yet, so gravity has not bent the velocity.
        const Vector3 away = bone->GetTransform().Position() - (blast - Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_GT(glm::dot(bone->Velocity(), Math::Normalize(away)), 1.0f) << bone->GetGameObject().Name();
        EXPECT_GT(bone->Velocity().x, 0.0f);
        EXPECT_FLOAT_EQ(bone->GetComponent<MeshRenderer>()->SharedMaterial()->Saturation(), 0.0f);
    }
    world.Frames(30);
    for (Rigidbody* bone : soldier.bones) {
        // The bones started at x = 0, so half a second later each must really have travelled, not
        // just been given a velocity.
        EXPECT_GT(bone->GetTransform().Position().x, 0.2f) << bone->GetGameObject().Name();
    }
}

TEST_F(InfantryPresenterTest, BonesOutOfReachAreFreedButNotPushed) {
    const float torsoHeight = soldier.bones[0]->GetTransform().Position().y;
    // The blast is 50 away with a radius of 5, so its force must reach nothing, yet the body still
    // has to go limp.
    presenter.PlayExplode(ExplosionData{{50.0f, 0.0f, 0.0f}, 5.0f, 100.0f, 1.0f});
    for (Rigidbody* bone : soldier.bones) {
        EXPECT_FALSE(bone->IsKinematic());
        EXPECT_FLOAT_EQ(Math::Magnitude(bone->Velocity()), 0.0f);
    }
    // A third of a second is enough for a freed torso to drop more than 0.1; the unchanged x below
    // shows that nothing pushed it.
    world.Frames(20);
    EXPECT_LT(soldier.bones[0]->GetTransform().Position().y, torsoHeight - 0.1f);  // it falls
    EXPECT_NEAR(soldier.bones[0]->GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(InfantryPresenterTest, BonesOfSoldiersPassThroughEachOtherAndOnlyThrownOnesMeetTheGround) {
    const PhysicsWorld& physics = world.GetScene().Context().Get<PhysicsWorld>();
    // The fixture has already put a soldier into this scene. Thrown bones meet layer 0 but not one
    // another, while bones still animated meet neither layer 0 nor any bone.
    EXPECT_FALSE(physics.LayersCollide(RagdollLayer::Layer, RagdollLayer::Layer));
    EXPECT_TRUE(physics.LayersCollide(RagdollLayer::Layer, 0));
    EXPECT_FALSE(physics.LayersCollide(RagdollLayer::AnimatedLayer, RagdollLayer::AnimatedLayer));
    EXPECT_FALSE(physics.LayersCollide(RagdollLayer::AnimatedLayer, RagdollLayer::Layer));
    EXPECT_FALSE(physics.LayersCollide(RagdollLayer::AnimatedLayer, 0));
    // The missile's layer, like every other, still meets the living parts.
    EXPECT_TRUE(physics.LayersCollide(RagdollLayer::AnimatedLayer, 9));
}

}  // namespace
