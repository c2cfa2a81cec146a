#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"

// A shipped level living on the real frame loop (logic, physics, navigation),
// between strikes: the strike controller waits for a button that nobody presses.
static void BM_ShippedLevelFrame(benchmark::State& state) {
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    {
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        for (int i = 0; i < 60; ++i) {
            application.RunFrame();
        }
        std::uint64_t before = Bench::AllocationCount();
        std::uint64_t frames = 0;
        for (auto _ : state) {
            application.RunFrame();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
        auto* level = game.GetContainer().Resolve<Volley::LevelBuilder>().CurrentLevel();
        int units = 0;
        level->EnemyLevelUnits().GetAliveUnits().ForEach([&units](Volley::MilitantUnit&) { ++units; });
        level->PlayerLevelUnits().GetAliveUnits().ForEach([&units](Volley::MilitantUnit&) { ++units; });
        state.counters["units"] = units;
    }
}
// The first and the biggest shipped level.
BENCHMARK(BM_ShippedLevelFrame)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);
