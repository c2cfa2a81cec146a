/*
 * These tests run the shipped levels, configs and effect on a headless application, so they fail
 * when the content breaks a rule as well as when the code does. ShippedContent loads the configs,
 * builds the explosion services from them and instantiates levels with their explosive props
 * injected. The tests then run frames and check that marching squads leave the props alone, that a
 * barrel sets off its neighbours but not the whole level, and that the effect plays out and
 * removes itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "explosions/DynamicProps.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "explosions/ExplosionVFX.h"
#include "flow/GameContent.h"
#include "levels/Level.h"
#include "levels/LevelGround.h"
#include "levels/LevelUnits.h"
#include "levels/LevelsCatalog.h"

using namespace Engine;
using namespace Volley;

namespace {

constexpr float Frame = HeadlessPlatform::FrameDelta;

// The shipped content on a headless application, with the explosion services
// made from the shipped configs.
struct ShippedContent {
    explicit ShippedContent(uint64_t seed = 1) {
        // Seeding the shared generator before anything else is built makes each run draw the same
        // random numbers.
        Random::Shared().Seed(seed);
        // The registries are filled before the database that is built on them loads its first
        // asset.
        RegisterGameContent(components, assets);
        database = std::make_unique<AssetDatabase>(VOLLEY_CONTENT_DIR, components, assets);
        impact = std::make_unique<ExplosionImpactService>(
            database->Load<ExplosionImpactServiceConfig>("configs/explosion_impact.json"), app.Physics());
        presenter = std::make_unique<ExplosionPresenterService>(
            database->Load<ExplosionPresenterServiceConfig>("configs/explosion_presenter.json"),
            app.GetScene());
        service = std::make_unique<ExplosionService>(*impact, *presenter);
        services.BindInstance<ExplosionService>(*service);
    }
    // A destructor's body runs before the members are destroyed, so the scene's objects go while
    // the services and assets they may use still exist. Left to the members alone, app would go
    // last, after all of them.
    ~ShippedContent() { app.GetScene().Clear(); }

    void Run(float seconds) {
        // The small slack keeps rounding in the summed frame times from adding one frame too many.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Frame) {
            app.RunFrame();
        }
    }
    // As the level builder does: what is authored at y = 0 stands on the
    // level's terrain, if it has one.
    GameObject& Build(const Template& level) {
        GameObject& root =
            app.GetScene().Instantiate(level, nullptr, [this](GameObject& root) { Inject(root); });
        LevelGround::StandOnTerrain(root);
        return root;
    }
    void Inject(GameObject& root) {
        std::vector<ExplodeDynamicProps*> explosive;
        // The flag includes inactive objects, so a barrel that is switched on later has its
        // services too.
        root.GetComponentsInChildren(explosive, true);
        for (ExplodeDynamicProps* prop : explosive) {
            prop->Inject(services);
        }
    }

    // Declared first because the impact service and the presenter are built on its physics world
    // and scene; reverse destruction then removes them before it.
    Application app{std::make_unique<HeadlessPlatform>()};
    ComponentRegistry components;
    AssetRegistry assets;
    std::unique_ptr<AssetDatabase> database;
    std::unique_ptr<ExplosionImpactService> impact;
    std::unique_ptr<ExplosionPresenterService> presenter;
    std::unique_ptr<ExplosionService> service;
    Container services;
};

// A prop with the position it had when listed. The pointer is good only until the level's root is
// destroyed.
struct PlacedProp {
    Component* Prop;
    Vector3 Start;
};

std::vector<PlacedProp> PropsOf(GameObject& level) {
    std::vector<DynamicProps*> loose;
    std::vector<ExplodeDynamicProps*> explosive;
    level.GetComponentsInChildren(loose);
    level.GetComponentsInChildren(explosive);
    std::vector<PlacedProp> props;
    for (Component* prop : loose) {
        props.push_back({prop, prop->GetTransform().Position()});
    }
    for (Component* prop : explosive) {
        props.push_back({prop, prop->GetTransform().Position()});
    }
    return props;
}

// Props stand clear of the squads' routes and formations: a unit that
// walks into one would shove it about.
TEST(ExplosionContent, EveryShippedLevelsPropsStayPutWhileTheSquadsMarch) {
    ShippedContent content;
    const auto& catalog = content.database->Load<LevelsCatalog>("levels/main_catalog.json");
    ASSERT_GT(catalog.Count(), 0);
    for (int i = 0; i < catalog.Count(); ++i) {
        const Template& source = catalog.GetLevel(i);
        GameObject& root = content.Build(source);
        std::vector<PlacedProp> props = PropsOf(root);
        // Without a minimum, a level with no props would pass the movement check without testing
        // anything.
        EXPECT_GE(props.size(), 5u) << source.Name();
        {
            NavMesh mesh(NavMeshBuildInput::FromObject(root));
            // The mesh is provided before the units are initialised, so that they find it when
            // they set out.
            content.app.Context().Provide(mesh);
            Level& level = *root.GetComponent<Level>();
            level.EnemyLevelUnits().Init();
            level.PlayerLevelUnits().Init();
            content.Run(25.0f);
            for (const PlacedProp& placed : props) {
                EXPECT_LT(glm::distance(placed.Prop->GetTransform().Position(), placed.Start), 0.2f)
                    << source.Name() << ": " << placed.Prop->GetGameObject().Name() << " was moved";
            }
            // The order matters: destroy the level, run a frame so that the removal takes effect,
            // then forget the mesh. The mesh is a local of this block, so no unit may still be
            // using it when the block ends.
            content.app.GetScene().Destroy(root);
            content.Run(Frame);
            content.app.Context().Forget(mesh);
        }
    }
}

TEST(ExplosionContent, ABarrelSetOffNearTheEnemySetsOffItsNeighbours) {
    struct Case {
        const char* Level;
        const char* Barrel;
        int Exploded;  // at least, the barrel's own included
    };
    // The counts are minimums, so a barrel may be added to a cluster without changing them.
    const Case cases[] = {{"levels/fuel_depot.json", "Barrel0", 5}, {"levels/village.json", "Barrel0", 2}};
    for (const Case& c : cases) {
        ShippedContent content;
        GameObject& level = content.Build(content.database->LoadTemplate(c.Level));
        content.Run(0.5f);
        std::vector<ExplodeDynamicProps*> explosive;
        // Collected before the blast, because this call leaves out inactive objects and a barrel
        // is deactivated when it explodes. The pointers remain usable for the count below.
        level.GetComponentsInChildren(explosive);
        auto first = std::find_if(explosive.begin(), explosive.end(),
                                  [&](auto* prop) { return prop->GetGameObject().Name() == c.Barrel; });
        ASSERT_NE(first, explosive.end()) << c.Level;
        EXPECT_EQ((*first)->GetExplosionData().Radius, 6.0f);  // the barrel's authored strength
        // A radius of 0.5 at the barrel's own centre is meant to light this barrel alone; the
        // neighbours are then set off by its authored radius of 6.
        content.impact->ImpactWithExplosion({(*first)->GetTransform().Position(), 0.5f, 1.0f, 0.0f});
        content.Run(5.0f);
        int exploded = 0;
        for (ExplodeDynamicProps* prop : explosive) {
            exploded += prop->IsExploded() ? 1 : 0;
        }
        EXPECT_GE(exploded, c.Exploded) << c.Level;
        // Strictly fewer than all: a chain that runs through the whole level is a failure too.
        EXPECT_LT(exploded, static_cast<int>(explosive.size())) << c.Level << ": the far side stands";
    }
}

TEST(ExplosionContent, TheShippedEffectFlashesBurnsSmokesAndScattersDebrisThenGoes) {
    ShippedContent content;
    content.service->CreateExplosion({{0.0f, 1.0f, 0.0f}, 8.0f, 0.0f, 0.0f});
    std::vector<ExplosionVFX*> effects;
    content.app.GetScene().FindComponents(effects);
    ASSERT_EQ(effects.size(), 1u);
    // The shipped scaler is therefore 0.25: a radius of 8 gives a scale of 2.
    EXPECT_EQ(effects[0]->GetTransform().LocalScale(), Vector3(2.0f));
    std::vector<ParticleEffect*> particles;
    effects[0]->GetGameObject().GetComponentsInChildren(particles);
    // Flash, fireball, smoke column, dust, debris, sparks.
    EXPECT_EQ(particles.size(), 6u);
    for (ParticleEffect* effect : particles) {
        EXPECT_GT(effect->ParticleCount(), 0u);
    }
    // The fire is long out while the smoke column still stands.
    content.Run(5.0f);
    std::size_t lingering = 0;
    for (ParticleEffect* effect : particles) {
        lingering += effect->ParticleCount();
        // Additive effects must be empty by now, so whatever is counted as lingering comes from
        // the other blend modes.
        if (effect->Settings().BlendMode == Engine::ParticleSettings::Blend::Additive) {
            EXPECT_EQ(effect->ParticleCount(), 0u);
        }
    }
    EXPECT_GT(lingering, 0u);
    content.Run(5.0f);
    // Ten seconds in, the effect should have removed itself, so the old pointers in effects and
    // particles must not be followed. The scene is searched again instead.
    effects.clear();
    content.app.GetScene().FindComponents(effects);
    EXPECT_TRUE(effects.empty());
}

}  // namespace
