/*
 * These tests set off blasts among single props and check who is thrown, who explodes and when. A
 * hit goes straight to the impact service; a barrel it reaches is thrown and lights a fuse, and
 * when the fuse ends the barrel makes its own explosion through the injected services and is
 * deactivated. Fuses and motion advance only while the world runs, so the run lengths are chosen
 * to fall just before and just after each fuse's end.
 */
#include <gtest/gtest.h>

#include "ExplosionWorld.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "explosions/DynamicProps.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/Ragdollable.h"

using namespace Engine;
using namespace Volley;
using ExplosionTesting::ExplosionWorld;

namespace {

// Props float in place unless thrown, so positions and velocities read plainly.
class PropsTest : public ::testing::Test {
protected:
    PropsTest() { world.app.Physics().SetGravity({0.0f, 0.0f, 0.0f}); }

    // The blast has radius 3 and force 5. Its zero point is not where the barrel explodes: the
    // effect appears at the barrel's position at that moment. With body false the ball has no
    // Rigidbody.
    ExplodeDynamicProps& Barrel(const char* name, const Vector3& position, float delay, bool body = true) {
        auto& barrel = world.Ball(name, position, body).AddComponent<ExplodeDynamicProps>();
        barrel.SetExplosionData({{0.0f, 0.0f, 0.0f}, 3.0f, 5.0f, 0.0f});
        barrel.SetExplosionDelay(delay);
        barrel.Inject(world.services);
        return barrel;
    }
    // The missile's blast: the impact only, so every effect in the scene is a prop's.
    void Hit(const Vector3& point, float radius = 2.0f) {
        world.impact.ImpactWithExplosion({point, radius, 10.0f, 0.0f});
    }

    // The prop must have a Rigidbody, so this is not for objects made with body false.
    static Vector3 VelocityOf(const Component& prop) { return prop.GetComponent<Rigidbody>()->Velocity(); }

    ExplosionWorld world;
};

TEST_F(PropsTest, LooseObjectsAreThrownAwayWeakerWithDistance) {
    auto& near = world.Ball("Near", {1.0f, 0.0f, 0.0f}).AddComponent<DynamicProps>();
    auto& far = world.Ball("Far", {-3.0f, 0.0f, 0.0f}).AddComponent<DynamicProps>();
    // Its nearest surface point is 6.5 m away, just outside the radius of 6.
    auto& out = world.Ball("Out", {0.0f, 0.0f, 7.0f}).AddComponent<DynamicProps>();
    auto& fixed = world.Ball("Fixed", {0.0f, 1.0f, 0.0f}, false).AddComponent<DynamicProps>();
    world.impact.ImpactWithExplosion({{0.0f, 0.0f, 0.0f}, 6.0f, 10.0f, 0.0f});

    EXPECT_GT(VelocityOf(near).x, 0.0f);
    EXPECT_LT(VelocityOf(far).x, 0.0f);
    // 1 kg, pushed at the nearest surface point: 10 × (1 − d / 6).
    EXPECT_NEAR(glm::length(VelocityOf(near)), 10.0f * (1.0f - 0.5f / 6.0f), 1e-3f);
    // The balls have a radius of 0.5, so centres at 1 and 3 m give distances of 0.5 and 2.5 m and
    // speeds of about 9.17 and 5.83 m/s.
    EXPECT_NEAR(glm::length(VelocityOf(far)), 10.0f * (1.0f - 2.5f / 6.0f), 1e-3f);
    EXPECT_EQ(VelocityOf(out), Vector3(0.0f));
    world.Run(0.5f);
    EXPECT_EQ(fixed.GetTransform().Position(), Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(PropsTest, ABarrelHitTwiceExplodesOnceAfterTheFirstFuseFromWhereItLies) {
    ExplodeDynamicProps& barrel = Barrel("Barrel", {0.0f, 0.0f, 0.0f}, 0.5f);
    Hit({-1.5f, 0.0f, 0.0f});
    // The flag turns true when the fuse is lit, not when the barrel goes off; ActiveSelf tells the
    // latter.
    EXPECT_TRUE(barrel.IsExploded());
    world.Run(0.25f);
    Vector3 before = VelocityOf(barrel);
    Hit(barrel.GetTransform().Position() + Vector3(0.0f, 0.0f, -1.5f));
    EXPECT_GT(VelocityOf(barrel).z, before.z);           // thrown again
    EXPECT_EQ(world.app.Routines().RunningCount(), 1u);  // but still on its first fuse

    // Now 0.45 s after the first hit, then 0.55 s after the next run. A fuse restarted by the
    // second hit would last until 0.75 s and fail the checks below.
    world.Run(0.2f);
    EXPECT_TRUE(barrel.GetGameObject().ActiveSelf());
    EXPECT_TRUE(world.Effects().empty());
    world.Run(0.1f);
    EXPECT_FALSE(barrel.GetGameObject().ActiveSelf());
    ASSERT_EQ(world.Effects().size(), 1u);
    Vector3 lying = barrel.GetTransform().Position();
    EXPECT_GT(lying.x, 0.5f);
    EXPECT_EQ(world.Effects()[0]->GetTransform().Position(), lying);
    world.Run(1.0f);
    EXPECT_EQ(world.Effects().size(), 1u);
}

TEST_F(PropsTest, ABarrelWithoutABodyIgnoresBlasts) {
    ExplodeDynamicProps& barrel = Barrel("Barrel", {0.0f, 0.0f, 0.0f}, 0.1f, false);
    Hit({-1.0f, 0.0f, 0.0f});
    world.Run(0.5f);
    EXPECT_FALSE(barrel.IsExploded());
    EXPECT_TRUE(barrel.GetGameObject().ActiveSelf());
    EXPECT_TRUE(world.Effects().empty());
}

TEST_F(PropsTest, TwoBarrelsInEachOthersReachEachExplodeOnceAndThrowTheOther) {
    ExplodeDynamicProps& first = Barrel("First", {0.0f, 0.0f, 0.0f}, 0.2f);
    ExplodeDynamicProps& second = Barrel("Second", {2.0f, 0.0f, 0.0f}, 0.6f);
    // The hit lies between the two barrels and drives them apart, so the first gets a radius of 5
    // to still reach the second when it goes off.
    first.SetExplosionData({{0.0f, 0.0f, 0.0f}, 5.0f, 5.0f, 0.0f});
    Hit({1.0f, -1.0f, 0.0f});
    // Fuses end at 0.2 s and 0.6 s. The runs stop at 0.15 s with both standing, at 0.25 s with the
    // first gone and at 0.65 s with both gone.
    world.Run(0.15f);
    Vector3 secondBefore = VelocityOf(second);
    world.Run(0.1f);
    EXPECT_FALSE(first.GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Effects().size(), 1u);
    EXPECT_GT(VelocityOf(second).x, secondBefore.x);  // thrown by the first
    EXPECT_TRUE(second.GetGameObject().ActiveSelf());
    world.Run(0.4f);
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
    world.Run(1.0f);
    EXPECT_EQ(world.Effects().size(), 2u);
}

TEST_F(PropsTest, AChainReachesOnlyWhatEachBlastReaches) {
    ExplodeDynamicProps& lit = Barrel("Lit", {0.0f, 0.0f, 0.0f}, 0.1f);
    ExplodeDynamicProps& next = Barrel("Next", {0.0f, 0.0f, 2.5f}, 0.1f);
    ExplodeDynamicProps& last = Barrel("Last", {0.0f, 0.0f, 5.0f}, 0.1f);
    ExplodeDynamicProps& apart = Barrel("Apart", {0.0f, 0.0f, -20.0f}, 0.1f);
    // Lit's surface is 0.5 m from this point and Next's is 3 m, so a radius of 1 lights only the
    // first.
    Hit({0.0f, 0.0f, -1.0f}, 1.0f);
    EXPECT_TRUE(lit.IsExploded());
    EXPECT_FALSE(next.IsExploded());
    // Three fuses of 0.1 s burn one after another, about 0.3 s in all. Last starts with its
    // surface 4.5 m from Lit's start, beyond Lit's radius of 3, so it takes Next's blast to light
    // it.
    world.Run(0.5f);
    EXPECT_FALSE(next.GetGameObject().ActiveSelf());
    EXPECT_FALSE(last.GetGameObject().ActiveSelf());
    EXPECT_FALSE(apart.IsExploded());
    EXPECT_EQ(world.Effects().size(), 3u);
}

TEST_F(PropsTest, TheFuseRunsOnGameTimeAndDiesWithTheObject) {
    ExplodeDynamicProps& slowed = Barrel("Slowed", {0.0f, 0.0f, 0.0f}, 0.5f);
    ExplodeDynamicProps& hidden = Barrel("Hidden", {0.0f, 0.0f, 1.5f}, 0.2f);
    // At half speed the 0.5 s fuse takes 1 s of running and the 0.2 s fuse takes 0.4 s.
    world.app.GetTime().SetTimeScale(0.5f);
    Hit({0.0f, -1.0f, 0.5f});
    world.Run(0.05f);
    // Deactivating the object ends its fuse for good; activating it again does not resume it.
    hidden.GetGameObject().SetActive(false);
    world.Run(0.05f);
    hidden.GetGameObject().SetActive(true);
    world.Run(0.8f);  // 0.45 s of game time
    EXPECT_TRUE(slowed.GetGameObject().ActiveSelf());
    world.Run(0.3f);
    EXPECT_FALSE(slowed.GetGameObject().ActiveSelf());
    world.Run(1.0f);
    // The hidden barrel's fuse went out; it was only thrown by the other's blast.
    EXPECT_TRUE(hidden.GetGameObject().ActiveSelf());
    // The flag stays set after the fuse is lost, so the other barrel's blast does not light a new
    // one.
    EXPECT_TRUE(hidden.IsExploded());
    EXPECT_EQ(world.Effects().size(), 1u);
}

TEST_F(PropsTest, ARagdollGoesLimpAndItsBonesFlyUpWhateverTheLift) {
    GameObject& figure = world.GetScene().CreateGameObject("Figure");
    figure.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    auto& agent = figure.AddComponent<NavMeshAgent>();
    auto& ragdoll = figure.AddComponent<Ragdollable>();
    GameObject& model = world.GetScene().CreateGameObject("Model", &figure.GetTransform());
    auto& animator = model.AddComponent<Animator>();
    std::vector<Rigidbody*> bones;
    // The blast's centre is at height 0.5, so a plain outward push would drive the lower bone
    // down. Both must still fly up.
    for (float height : {0.0f, 1.0f}) {
        GameObject& bone = world.Ball("Bone", {2.0f, height, 0.0f}, true, &model.GetTransform());
        bones.push_back(bone.GetComponent<Rigidbody>());
        bones.back()->SetKinematic(true);
    }
    GameObject& spare = world.Ball("Spare", {2.0f, 0.5f, 0.5f}, true, &model.GetTransform());
    spare.GetComponent<Rigidbody>()->SetKinematic(true);
    // An inactive bone must be left alone, so it stays kinematic after the blast.
    spare.SetActive(false);

    ragdoll.Explode({{0.0f, 0.5f, 0.0f}, 5.0f, 10.0f, 0.0f});

    EXPECT_FALSE(agent.Enabled());
    EXPECT_FALSE(animator.Enabled());
    for (Rigidbody* bone : bones) {
        EXPECT_FALSE(bone->IsKinematic());
        Vector3 v = bone->Velocity();
        // Upward speed more than twice the sideways speed, although the blast's last value is 0.
        EXPECT_GT(v.y, 2.0f * std::abs(v.x));
    }
    EXPECT_TRUE(spare.GetComponent<Rigidbody>()->IsKinematic());
}

}  // namespace
