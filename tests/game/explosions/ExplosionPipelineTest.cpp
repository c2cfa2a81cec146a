#include <gtest/gtest.h>

#include "ExplosionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using namespace Volley;
using ExplosionTesting::ExplosionWorld;
using ExplosionTesting::RecordingInteractable;

namespace {

const ExplosionData Blast{{0.0f, 0.0f, 0.0f}, 3.0f, 10.0f, 1.0f};

TEST(ExplosionImpact, HitsCollidersOnTheExplosionLayersTriggersIncluded) {
    struct Case {
        const char* Name;
        int Layer;
        bool Trigger;
        Vector3 Position;
        bool Hit;
    };
    const Case cases[] = {
        {"solid on a blast layer", 0, false, {1.0f, 0.0f, 0.0f}, true},
        {"trigger on a blast layer", 3, true, {0.0f, 1.0f, 0.0f}, true},
        {"solid off the blast layers", 4, false, {0.0f, 0.0f, 1.0f}, false},
        {"trigger off the blast layers", 4, true, {0.0f, 0.0f, -1.0f}, false},
        {"beyond the radius", 0, false, {5.0f, 0.0f, 0.0f}, false},
    };
    ExplosionWorld world(PhysicsWorld::LayerBit(0) | PhysicsWorld::LayerBit(3));
    std::vector<RecordingInteractable*> targets;
    for (const Case& c : cases) {
        GameObject& object = world.Ball(c.Name, c.Position, false);
        object.SetLayer(c.Layer);
        object.GetComponent<SphereCollider>()->SetTrigger(c.Trigger);
        targets.push_back(&object.AddComponent<RecordingInteractable>());
    }
    world.impact.ImpactWithExplosion(Blast);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(targets[i]->Calls.size(), cases[i].Hit ? 1u : 0u) << cases[i].Name;
    }
}

TEST(ExplosionImpact, FindsTheNearestOwnerOnceHoweverManyCollidersItHas) {
    ExplosionWorld world;
    // A unit: the interactable on the root, three bones below it.
    GameObject& unit = world.GetScene().CreateGameObject("Unit");
    auto& unitTarget = unit.AddComponent<RecordingInteractable>();
    world.Ball("Torso", {0.5f, 0.0f, 0.0f}, false, &unit.GetTransform());
    GameObject& arm = world.Ball("Arm", {-0.5f, 0.0f, 0.0f}, false, &unit.GetTransform());
    world.Ball("Hand", {-1.0f, 0.0f, 0.0f}, false, &arm.GetTransform());
    // A prop held by the unit has its own interactable, nearer than the unit's.
    GameObject& crate = world.Ball("Crate", {0.0f, 1.0f, 0.0f}, false, &unit.GetTransform());
    auto& crateTarget = crate.AddComponent<RecordingInteractable>();
    // Terrain: nothing to explode.
    world.Ball("Rock", {0.0f, -1.0f, 0.0f}, false);

    world.impact.ImpactWithExplosion(Blast);

    ASSERT_EQ(unitTarget.Calls.size(), 1u);
    EXPECT_EQ(unitTarget.Calls[0], Blast);
    ASSERT_EQ(crateTarget.Calls.size(), 1u);
    EXPECT_EQ(crateTarget.Calls[0], Blast);
}

TEST(ExplosionImpact, SeesObjectsMovedSinceTheLastStep) {
    ExplosionWorld world;
    GameObject& object = world.Ball("Moved", {20.0f, 0.0f, 0.0f}, false);
    auto& target = object.AddComponent<RecordingInteractable>();
    world.Run(ExplosionTesting::Frame);
    object.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    world.impact.ImpactWithExplosion(Blast);
    EXPECT_EQ(target.Calls.size(), 1u);
}

TEST(ExplosionService, ImpactsFirstThenShowsTheEffectScaledToTheRadius) {
    ExplosionWorld world;
    auto& target = world.Ball("Target", {1.0f, 0.0f, 0.0f}, false).AddComponent<RecordingInteractable>();
    struct Case {
        Vector3 Point;
        float Radius;
    };
    // The second blast overlaps nothing and still shows its effect.
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}, 2.0f}, {{30.0f, 1.0f, -4.0f}, 4.0f}};
    for (const Case& c : cases) {
        world.service.CreateExplosion({c.Point, c.Radius, 10.0f, 0.0f});
    }
    EXPECT_EQ(target.Calls.size(), 1u);

    std::vector<ExplosionVFX*> effects = world.Effects();
    ASSERT_EQ(effects.size(), 2u);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Transform& transform = effects[i]->GetTransform();
        float scale = cases[i].Radius * ExplosionTesting::RadiusScaler;
        EXPECT_EQ(transform.Parent(), nullptr);
        EXPECT_NEAR(glm::distance(transform.Position(), cases[i].Point), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(transform.LocalScale(), Vector3(scale)), 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), Quaternion{})), 1.0f, 1e-6f);
        // Particles ignore their object's scale, so their sizes carry it.
        const ParticleEffect& particles = *effects[i]->GetComponent<ParticleEffect>();
        EXPECT_EQ(particles.ParticleCount(), 4u);
        EXPECT_FLOAT_EQ(particles.Settings().StartSize, scale);
        EXPECT_FLOAT_EQ(particles.Settings().EndSize, 2.0f * scale);
    }
    // Doubling the radius doubles the scale.
    EXPECT_FLOAT_EQ(effects[1]->GetTransform().LocalScale().x,
                    2.0f * effects[0]->GetTransform().LocalScale().x);
}

TEST(ExplosionService, TheEffectGoesIntoTheGamesSceneNotTheNewestOne) {
    ExplosionWorld world;
    Scene later;  // made last, so it is the current scene
    world.service.CreateExplosion(Blast);
    EXPECT_EQ(world.Effects().size(), 1u);
    EXPECT_EQ(later.ObjectCount(), 0u);
}

TEST(ExplosionVFX, PlaysItsChildrensParticlesAndRemovesItselfWhenTheyHaveDied) {
    ExplosionWorld world;
    world.particles.LifetimeMin = world.particles.LifetimeMax = 0.5f;
    GameObject& root = world.GetScene().CreateGameObject("Effect");
    auto& vfx = root.AddComponent<ExplosionVFX>();
    GameObject& smoke = world.GetScene().CreateGameObject("Smoke", &root.GetTransform());
    ParticleSettings smokeSettings = world.particles;
    smokeSettings.LifetimeMin = smokeSettings.LifetimeMax = 1.0f;
    auto& smokeParticles = smoke.AddComponent<ParticleEffect>(smokeSettings);

    vfx.Play({{0.0f, 0.0f, 0.0f}, 2.0f, 1.0f, 0.0f});
    EXPECT_EQ(smokeParticles.ParticleCount(), 4u);
    world.Run(0.9f);
    EXPECT_EQ(world.Effects().size(), 1u);
    world.Run(0.2f);
    EXPECT_TRUE(world.Effects().empty());
}

// An effect with short particles and a scorch child, over a ground slab
// whose top lies at y = 0.
struct ScorchedWorld {
    ScorchedWorld() {
        GameObject& ground = world.GetScene().CreateGameObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        GameObject& root = world.GetScene().CreateGameObject("Effect");
        vfx = &root.AddComponent<ExplosionVFX>();
        ParticleSettings settings = world.particles;
        settings.LifetimeMin = settings.LifetimeMax = 0.5f;
        root.AddComponent<ParticleEffect>(settings);
        scorch = &world.GetScene().CreateGameObject("Scorch", &root.GetTransform()).GetTransform();
        scorch->SetLocalScale({2.0f, 0.01f, 2.0f});
        vfx->SetScorch(scorch);
        vfx->SetScorchSeconds(2.0f);
        world.Run(ExplosionTesting::Frame);  // the ground joins the physics world
    }

    ExplosionWorld world;
    ExplosionVFX* vfx = nullptr;
    Transform* scorch = nullptr;
};

TEST(ExplosionVFX, LaysItsScorchOnTheGroundBelowTheBlastThenShrinksItAwayAndGoes) {
    ScorchedWorld scorched;
    // A blast at chest height over the ground.
    scorched.vfx->Play({{3.0f, 1.2f, -2.0f}, 2.0f, 1.0f, 0.0f});
    EXPECT_TRUE(scorched.scorch->GetGameObject().ActiveSelf());
    EXPECT_NEAR(scorched.scorch->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(scorched.scorch->Position().y, 0.03f, 1e-3f);
    EXPECT_NEAR(scorched.scorch->Position().z, -2.0f, 1e-4f);
    // The particles are gone long before the scorch.
    scorched.world.Run(1.8f);
    ASSERT_EQ(scorched.world.Effects().size(), 1u);
    EXPECT_FLOAT_EQ(scorched.scorch->LocalScale().x, 2.0f);
    scorched.world.Run(0.7f);
    EXPECT_LT(scorched.scorch->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(scorched.scorch->LocalScale().y, 0.01f);
    scorched.world.Run(0.6f);
    EXPECT_TRUE(scorched.world.Effects().empty());
}

TEST(ExplosionVFX, ABlastHighAboveTheGroundLeavesNoScorchAndGoesWithItsParticles) {
    ScorchedWorld scorched;
    scorched.vfx->Play({{0.0f, 30.0f, 0.0f}, 2.0f, 1.0f, 0.0f});
    EXPECT_FALSE(scorched.scorch->GetGameObject().ActiveSelf());
    scorched.world.Run(0.6f);
    EXPECT_TRUE(scorched.world.Effects().empty());
}

}  // namespace
