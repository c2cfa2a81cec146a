#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "ShippedLevels.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "strike/MovementControll.h"

// A shipped level living on the real frame loop (logic, physics, navigation),
// between strikes: the strike controller waits for a button that nobody presses.
static void BM_ShippedLevelFrame(benchmark::State& state) {
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    {
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        shipped.Settle();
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
BENCHMARK(BM_ShippedLevelFrame)->Arg(0)->Arg(Bench::BiggestShippedLevel())->Unit(benchmark::kMillisecond);

// The longest frame of a level change on a shipped level, as the
// windowed game plays it: the game flow's level load (the old level goes, the
// next is built and started, the strike controller takes over) in one frame,
// the frames that show the loader while its navigation mesh is carved off the
// frame, then the first second of the new level frame by frame. Each iteration is one
// level change; its time is its longest frame.
static void BM_LevelChangeFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int FramesAfter = 60;
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    {
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        auto& builder = game.GetContainer().Resolve<Volley::LevelBuilder>();
        auto& strike = game.GetContainer().Resolve<Volley::MovementControll>();
        shipped.Settle();
        application.SetHoldWhileBuilding(true);
        double changeFrame = 0.0;
        double loading = 0.0;
        for (auto _ : state) {
            // What the game flow's Loadlevel state does, inside one frame.
            auto start = Clock::now();
            builder.BuildLevel();
            builder.CurrentLevel()->Startup();
            strike.StartControll([] {});
            application.RunFrame();
            std::chrono::duration<double> longest = Clock::now() - start;
            changeFrame += longest.count();
            auto measure = [&] {
                auto frameStart = Clock::now();
                application.RunFrame();
                longest = std::max<std::chrono::duration<double>>(longest, Clock::now() - frameStart);
            };
            while (!builder.IsLevelReady()) {
                measure();
            }
            loading += std::chrono::duration<double>(Clock::now() - start).count();
            for (int i = 0; i < FramesAfter; ++i) {
                measure();
            }
            state.SetIterationTime(longest.count());
        }
        state.counters["change_frame_ms"] = 1000.0 * changeFrame / static_cast<double>(state.iterations());
        // How long the loader shows while the mesh is carved (here the frames
        // that show it run back to back, so their number says nothing).
        state.counters["loader_ms"] = 1000.0 * loading / static_cast<double>(state.iterations());
    }
}
// The biggest level, and the first whose ground is shaped when it is built.
BENCHMARK(BM_LevelChangeFrame)
    ->Arg(Bench::BiggestShippedLevel())
    ->Arg(Bench::FirstTerrainShippedLevel())
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
