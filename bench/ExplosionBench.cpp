#include <benchmark/benchmark.h>

#include "ShippedLevels.h"

#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/Rigidbody.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "flow/GameContent.h"
#include "levels/Level.h"
#include "levels/LevelUnits.h"
#include "levels/LevelsCatalog.h"
#include "presentation/InfantryWeaponFactory.h"
#include "presentation/InfantryWeaponFactoryConfig.h"

namespace {

constexpr int FramesAfterBlast = 180;

}  // namespace

// A shipped level blown up whole: its squads march for a second, then one
// blast at the centre reaches every unit and prop, and the three seconds that
// follow run on the real frame loop (bodies flying and settling, barrels and
// fuel tanks going off in chains, effects playing). Each iteration is one
// frame after the blast; the blast frame itself is the blast_ms counter.
static void BM_LevelWideBlastFrames(benchmark::State& state) {
    Engine::Random::Shared().Seed(1);
    Engine::Application application(std::make_unique<Engine::HeadlessPlatform>());
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Volley::RegisterGameContent(components, assets);
    Engine::AssetDatabase content(VOLLEY_CONTENT_DIR, components, assets);
    Volley::ExplosionImpactService impact(
        content.Load<Volley::ExplosionImpactServiceConfig>("configs/explosion_impact.json"),
        application.Physics());
    Volley::ExplosionPresenterService presenter(
        content.Load<Volley::ExplosionPresenterServiceConfig>("configs/explosion_presenter.json"),
        application.GetScene());
    Volley::ExplosionService explosions(impact, presenter);
    // Soldiers are armed as in the game.
    Volley::InfantryWeaponFactory weapons(
        content.Load<Volley::InfantryWeaponFactoryConfig>("configs/infantry_weapon_factory.json"));
    Engine::Container services;
    services.SetScene(application.GetScene());
    services.BindInstance<Volley::ExplosionService>(explosions);
    services.BindInstance<Volley::InfantryWeaponFactory>(weapons);
    const auto& catalog = content.Load<Volley::LevelsCatalog>("levels/main_catalog.json");
    {
        Engine::GameObject& root = services.Instantiate(catalog.GetLevel(static_cast<int>(state.range(0))));
        Engine::NavMesh mesh(Engine::NavMeshBuildInput::FromObject(root));
        application.Context().Provide(mesh);
        // As the level builder does: the level's effects are made with it.
        presenter.PrepareFor(root);
        auto& level = *root.GetComponent<Volley::Level>();
        level.EnemyLevelUnits().Init();
        level.PlayerLevelUnits().Init();
        for (int i = 0; i < 60; ++i) {
            application.RunFrame();
        }

        auto start = std::chrono::steady_clock::now();
        explosions.CreateExplosion({{0.0f, 0.0f, 0.0f}, 75.0f, 150.0f, 3.0f});
        application.RunFrame();
        std::chrono::duration<double, std::milli> blast = std::chrono::steady_clock::now() - start;

        std::vector<Engine::Rigidbody*> bodies;
        root.GetComponentsInChildren(bodies);
        int dynamic = 0;
        for (Engine::Rigidbody* body : bodies) {
            dynamic += body->IsKinematic() ? 0 : 1;
        }
        std::uint64_t before = Bench::AllocationCount();
        for (auto _ : state) {
            application.RunFrame();
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
        state.counters["blast_ms"] = blast.count();
        state.counters["bodies"] = dynamic;
        std::vector<Volley::ExplodeDynamicProps*> explosive;
        root.GetComponentsInChildren(explosive, true);
        int exploded = 0;
        for (Volley::ExplodeDynamicProps* prop : explosive) {
            exploded += prop->IsExploded() ? 1 : 0;
        }
        state.counters["props_exploded"] = exploded;
        application.GetScene().Clear();
        application.Context().Forget(mesh);
    }
}
// The level with the most explosive props and the biggest level.
BENCHMARK(BM_LevelWideBlastFrames)
    ->Arg(Bench::MostExplosiveShippedLevel())
    ->Arg(Bench::BiggestShippedLevel())
    ->Iterations(FramesAfterBlast)
    ->Unit(benchmark::kMillisecond);
