#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "strike/MovementControll.h"

namespace {

constexpr int FramesAfterBlast = 180;

}  // namespace

// A shipped level blown up whole: one blast at its centre reaching every
// unit and prop, then the three seconds that follow (bodies flying and
// settling, barrels and fuel tanks going off in chains, effects playing), on
// the real frame loop. Each iteration is one frame after the blast; the blast
// frame itself is the blast_ms counter.
static void BM_LevelWideBlastFrames(benchmark::State& state) {
    Volley::MovementControll::SecondsToDecide = 1e9f;
    Engine::Application application(std::make_unique<Engine::HeadlessPlatform>());
    Engine::PreferenceStore preferences;
    preferences.SetInt("LEVELINDEX", static_cast<int>(state.range(0)));
    Engine::MemoryAnalytics analytics;
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Volley::RegisterGameContent(components, assets);
    Engine::AssetDatabase content(VOLLEY_CONTENT_DIR, components, assets);
    Volley::ExplosionImpactService impact(
        content.Load<Volley::ExplosionImpactServiceConfig>("configs/explosion_impact.json"));
    Volley::ExplosionPresenterService presenter(
        content.Load<Volley::ExplosionPresenterServiceConfig>("configs/explosion_presenter.json"));
    Volley::ExplosionService explosions(impact, presenter);
    {
        Volley::GameScene game(application.GetScene(), content);
        game.Start();
        for (int i = 0; i < 60; ++i) {
            application.RunFrame();
        }
        Volley::Level* level = game.GetContainer().Resolve<Volley::LevelBuilder>().CurrentLevel();
        std::vector<Volley::ExplodeDynamicProps*> explosive;
        level->GetGameObject().GetComponentsInChildren(explosive);
        for (Volley::ExplodeDynamicProps* prop : explosive) {
            prop->SetExplosionService(&explosions);
        }

        auto start = std::chrono::steady_clock::now();
        explosions.CreateExplosion({{0.0f, 0.0f, 0.0f}, 75.0f, 150.0f, 3.0f});
        application.RunFrame();
        std::chrono::duration<double, std::milli> blast = std::chrono::steady_clock::now() - start;

        std::vector<Engine::Rigidbody*> bodies;
        level->GetGameObject().GetComponentsInChildren(bodies);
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
        int exploded = 0;
        for (Volley::ExplodeDynamicProps* prop : explosive) {
            exploded += prop->IsExploded() ? 1 : 0;
        }
        state.counters["props_exploded"] = exploded;
    }
    application.GetScene().Clear();
    Volley::MovementControll::SecondsToDecide = 4.0f;
}
// The fuel depot (the most explosive props) and the biggest level.
BENCHMARK(BM_LevelWideBlastFrames)
    ->Arg(3)
    ->Arg(7)
    ->Iterations(FramesAfterBlast)
    ->Unit(benchmark::kMillisecond);
