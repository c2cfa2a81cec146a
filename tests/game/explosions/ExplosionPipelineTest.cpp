#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ExplosionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/Terrain.h"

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

// An effect with short particles and a scorch of two marks (discs 1 m across
// before scale: a wide burn and a narrower char on it), over a ground slab
// whose top lies at y = 0, or over a terrain with a hill when asked.
struct ScorchedWorld {
    explicit ScorchedWorld(bool hill = false) {
        GameObject& ground = world.GetScene().CreateGameObject("Ground");
        if (hill) {
            ground.SetActive(false);
            terrain = &ground.AddComponent<Terrain>();
            terrain->SetSize({40.0f, 40.0f});
            terrain->SetCell(2.0f);
            TerrainFeature feature;
            feature.Kind = TerrainFeature::Shape::Hill;
            feature.At = {3.0f, -2.0f};
            feature.Radius = 9.0f;
            feature.Height = 6.0f;
            terrain->SetFeatures({feature});
            terrain->SetScenery(false);
            ground.SetActive(true);
        } else {
            ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
            ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        }
        GameObject& root = world.GetScene().CreateGameObject("Effect");
        vfx = &root.AddComponent<ExplosionVFX>();
        ParticleSettings settings = world.particles;
        settings.LifetimeMin = settings.LifetimeMax = 0.5f;
        root.AddComponent<ParticleEffect>(settings);
        scorch = &world.GetScene().CreateGameObject("Scorch", &root.GetTransform()).GetTransform();
        for (float across : {2.0f, 1.0f}) {
            GameObject& mark = world.GetScene().CreateGameObject("Mark", scorch);
            mark.GetTransform().SetLocalScale({across, 0.01f, across});
            marks.push_back(&mark.AddComponent<MeshRenderer>(Mesh::Cylinder(), std::make_shared<Material>()));
        }
        vfx->SetScorch(scorch);
        vfx->SetScorchSeconds(2.0f);
        world.Run(ExplosionTesting::Frame);  // the ground joins the physics world
    }

    // The mark's triangles in world space.
    std::vector<Vector3> Points(std::size_t mark) const {
        std::vector<Vector3> points;
        const Transform& transform = marks[mark]->GetTransform();
        for (const Mesh::Vertex& vertex : marks[mark]->GetMesh()->Vertices()) {
            points.push_back(transform.TransformPoint(vertex.Position));
        }
        return points;
    }
    // How far above the ground a mark lies: each later one a layer above.
    static float Lift(std::size_t mark) {
        return ExplosionVFX::ScorchLift + ExplosionVFX::ScorchLayerLift * static_cast<float>(mark);
    }
    // Farthest a mark's point lies from the blast across the ground.
    float Reach(std::size_t mark, const Vector3& blast) const {
        float reach = 0.0f;
        for (const Vector3& p : Points(mark)) {
            reach = std::max(reach, glm::length(Vector2{p.x - blast.x, p.z - blast.z}));
        }
        return reach;
    }

    ExplosionWorld world;
    Terrain* terrain = nullptr;
    ExplosionVFX* vfx = nullptr;
    Transform* scorch = nullptr;
    std::vector<MeshRenderer*> marks;
};

TEST(ExplosionVFX, LaysItsScorchOnTheGroundBelowTheBlastThenShrinksItAwayAndGoes) {
    ScorchedWorld scorched;
    // A blast at chest height over the ground; the effect's scale is 2.
    const Vector3 blast{3.0f, 1.2f, -2.0f};
    scorched.vfx->Play({blast, 2.0f, 1.0f, 0.0f});
    EXPECT_TRUE(scorched.scorch->GetGameObject().ActiveSelf());
    // The burn spreads from the middle under the fireball.
    EXPECT_LT(scorched.Reach(0, blast), 2.0f * 0.5f);
    scorched.world.Run(ExplosionVFX::ScorchGrowSeconds + 0.05f);
    for (std::size_t mark = 0; mark < 2; ++mark) {
        const float lift = ScorchedWorld::Lift(mark);
        const std::vector<Vector3> points = scorched.Points(mark);
        ASSERT_FALSE(points.empty());
        for (const Vector3& p : points) {
            EXPECT_NEAR(p.y, lift, 1e-4f) << "mark " << mark << " lies on the ground, later ones above";
        }
        // Ragged, but about as wide as authored: 1 m (then 0.5 m) of radius per unit of scale.
        const float radius = (mark == 0 ? 1.0f : 0.5f) * 2.0f;
        EXPECT_GT(scorched.Reach(mark, blast), radius * 0.75f);
        EXPECT_LT(scorched.Reach(mark, blast), radius * 1.3f + 1e-3f);
    }
    const float full = scorched.Reach(0, blast);
    // The particles are gone long before the scorch.
    scorched.world.Run(1.8f);
    ASSERT_EQ(scorched.world.Effects().size(), 1u);
    EXPECT_FLOAT_EQ(scorched.Reach(0, blast), full);
    scorched.world.Run(0.7f);
    EXPECT_LT(scorched.Reach(0, blast), full * 0.75f);
    EXPECT_GT(scorched.Reach(0, blast), 0.0f);
    scorched.world.Run(0.6f);
    EXPECT_TRUE(scorched.world.Effects().empty());
}

// On a hillside every corner of every mark sits just above the ground there:
// none floats over the slope below it, none sinks into the slope above.
TEST(ExplosionVFX, AScorchOnAHillsideFollowsTheSlope) {
    ScorchedWorld scorched(true);
    const Vector3 blast{-2.0f, 0.0f, 1.0f};
    const float ground = scorched.terrain->GroundHeight(blast);
    scorched.vfx->Play({blast + Vector3{0.0f, ground + 1.0f, 0.0f}, 6.0f, 1.0f, 0.0f});
    ASSERT_TRUE(scorched.scorch->GetGameObject().ActiveSelf());
    scorched.world.Run(ExplosionVFX::ScorchGrowSeconds + 0.05f);
    for (std::size_t mark = 0; mark < 2; ++mark) {
        const float lift = ScorchedWorld::Lift(mark);
        const std::vector<Vector3> points = scorched.Points(mark);
        ASSERT_FALSE(points.empty());
        float lowest = INFINITY;
        float highest = -INFINITY;
        for (const Vector3& p : points) {
            EXPECT_NEAR(p.y, scorched.terrain->GroundHeight(p) + lift, 2e-3f) << p.x << ", " << p.z;
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
        EXPECT_GT(highest - lowest, 1.0f) << "the mark lies across the slope, not flat";
    }
    // Shrinking away keeps it on the ground.
    scorched.world.Run(2.4f);
    for (const Vector3& p : scorched.Points(0)) {
        EXPECT_NEAR(p.y, scorched.terrain->GroundHeight(p) + ExplosionVFX::ScorchLift, 2e-3f);
    }
}

// The fireball fades towards the ground the blast marks, over its authored
// fade length times the effect's scale; a blast with no ground below fades
// towards none.
TEST(ExplosionVFX, ItsParticlesFadeTowardsTheGroundBelowTheBlast) {
    ScorchedWorld scorched(true);
    ParticleEffect* effect = scorched.vfx->GetGameObject().GetComponent<ParticleEffect>();
    ParticleSettings settings = effect->Settings();
    settings.GroundFade = 0.5f;
    effect->SetSettings(settings);
    const Vector3 blast{-2.0f, 0.0f, 1.0f};
    const float ground = scorched.terrain->GroundHeight(blast);
    struct Case {
        float Above;
        bool Fades;
    };
    for (Case c : {Case{1.0f, true}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.Above);
        scorched.vfx->Play({blast + Vector3{0.0f, ground + c.Above, 0.0f}, 3.0f, 1.0f, 0.0f});
        std::vector<ParticleInstance> instances;
        effect->CollectInstances(instances);
        ASSERT_FALSE(instances.empty());
        for (const ParticleInstance& particle : instances) {
            if (c.Fades) {
                EXPECT_NEAR(particle.GroundHeight, ground, 0.05f);
                EXPECT_FLOAT_EQ(particle.PerGroundMetre, 1.0f / (0.5f * 3.0f));
            } else {
                EXPECT_EQ(particle.GroundHeight, ParticleInstance::NoGround);
            }
        }
        effect->Clear();
    }
}

TEST(ExplosionVFX, ABlastHighAboveTheGroundLeavesNoScorchAndGoesWithItsParticles) {
    ScorchedWorld scorched;
    scorched.vfx->Play({{0.0f, 30.0f, 0.0f}, 2.0f, 1.0f, 0.0f});
    EXPECT_FALSE(scorched.scorch->GetGameObject().ActiveSelf());
    scorched.world.Run(0.6f);
    EXPECT_TRUE(scorched.world.Effects().empty());
}

// Effects with a scorch of two marks over a ground slab, made idle under a
// level by the presenter as the level builder does.
struct PooledWorld {
    PooledWorld() {
        GameObject& ground = world.GetScene().CreateGameObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
        world.particles.LifetimeMin = world.particles.LifetimeMax = 0.5f;
        level = &world.GetScene().CreateGameObject("Level");
        presenter.PrepareFor(*level);
        world.Run(ExplosionTesting::Frame);  // the ground joins the physics world
    }

    // Playing effects, and every effect made (idle ones too).
    std::vector<ExplosionVFX*> Playing() { return world.Effects(); }
    std::vector<ExplosionVFX*> Made() {
        std::vector<ExplosionVFX*> effects;
        level->GetComponentsInChildren(effects, true);
        return effects;
    }

    ExplosionWorld world;
    FunctionTemplate scorched{
        "Explosion", [this](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = scene.CreateGameObject("Explosion", parent);
            auto& vfx = root.AddComponent<ExplosionVFX>();
            vfx.SetRadiusScaler(ExplosionTesting::RadiusScaler);
            root.AddComponent<ParticleEffect>(world.particles);
            Transform& scorch = scene.CreateGameObject("Scorch", &root.GetTransform()).GetTransform();
            for (float across : {2.0f, 1.0f}) {
                GameObject& mark = scene.CreateGameObject("Mark", &scorch);
                mark.GetTransform().SetLocalScale({across, 0.01f, across});
                mark.AddComponent<MeshRenderer>(Mesh::Cylinder(), std::make_shared<Material>());
            }
            vfx.SetScorch(&scorch);
            vfx.SetScorchSeconds(0.5f);
            return root;
        }};
    ExplosionPresenterServiceConfig config{&scorched};
    ExplosionPresenterService presenter{config, world.GetScene()};
    GameObject* level = nullptr;
};

// What a mark shows: its mesh object, where its storage lies, and how far
// it reaches from the blast across the ground.
struct MarkLook {
    const Mesh* Shown;
    const Mesh::Vertex* Storage;
    float Reach;
};

MarkLook LookOf(const ExplosionVFX& vfx, const Vector3& blast) {
    const MeshRenderer& renderer = *vfx.Scorch()->GetChild(0).GetGameObject().GetComponent<MeshRenderer>();
    float reach = 0.0f;
    for (const Mesh::Vertex& vertex : renderer.GetMesh()->Vertices()) {
        const Vector3 p = renderer.GetTransform().TransformPoint(vertex.Position);
        reach = std::max(reach, glm::length(Vector2{p.x - blast.x, p.z - blast.z}));
    }
    return {renderer.GetMesh().get(), renderer.GetMesh()->Vertices().data(), reach};
}

TEST(ExplosionPresenter, ALaterBlastPlaysAnEffectTheLevelMadeAndItsScorchMeshesAgain) {
    PooledWorld pooled;
    const std::size_t made = pooled.Made().size();
    ASSERT_EQ(made, static_cast<std::size_t>(ExplosionPresenterService::SpareEffects));
    EXPECT_TRUE(pooled.Playing().empty());

    // A small blast, and once it is gone a bigger one elsewhere.
    const ExplosionData first{{2.0f, 0.5f, 1.0f}, 1.0f, 10.0f, 0.0f};
    const ExplosionData second{{-10.0f, 0.5f, 6.0f}, 2.0f, 10.0f, 0.0f};
    pooled.presenter.PlayExplosion(first);
    ASSERT_EQ(pooled.Playing().size(), 1u);
    ExplosionVFX* effect = pooled.Playing().front();
    pooled.world.Run(ExplosionVFX::ScorchGrowSeconds + 0.05f);
    const MarkLook before = LookOf(*effect, first.Point);
    pooled.world.Run(2.0f);
    ASSERT_TRUE(pooled.Playing().empty());

    pooled.presenter.PlayExplosion(second);
    ASSERT_EQ(pooled.Playing().size(), 1u);
    EXPECT_EQ(pooled.Playing().front(), effect);
    pooled.world.Run(ExplosionVFX::ScorchGrowSeconds + 0.05f);
    const MarkLook after = LookOf(*effect, second.Point);
    EXPECT_EQ(after.Shown, before.Shown);
    EXPECT_EQ(after.Storage, before.Storage);
    // Laid afresh at the new blast, at its size: twice the radius, twice the reach.
    EXPECT_NEAR(glm::distance(effect->GetTransform().Position(), second.Point), 0.0f, 1e-5f);
    EXPECT_NEAR(after.Reach / before.Reach, 2.0f, 0.35f);
    EXPECT_EQ(pooled.Made().size(), made);
}

TEST(ExplosionPresenter, MoreBlastsAtOnceThanTheLevelMadeRoomForMakeMoreEffects) {
    PooledWorld pooled;
    const int blasts = ExplosionPresenterService::SpareEffects + 2;
    for (int k = 0; k < blasts; ++k) {
        pooled.presenter.PlayExplosion({{static_cast<float>(k) * 3.0f, 0.5f, 0.0f}, 1.0f, 10.0f, 0.0f});
    }
    EXPECT_EQ(pooled.Playing().size(), static_cast<std::size_t>(blasts));
    EXPECT_EQ(pooled.Made().size(), static_cast<std::size_t>(blasts));
    // Once the level is gone its effects go with it; a blast then makes a new one.
    pooled.world.GetScene().Destroy(*pooled.level);
    pooled.world.Run(ExplosionTesting::Frame);
    pooled.presenter.PlayExplosion(Blast);
    EXPECT_EQ(pooled.presenter.PooledEffects(), 1u);
    EXPECT_EQ(pooled.Playing().size(), 1u);
}

}  // namespace
