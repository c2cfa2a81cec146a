#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "ShippedLevels.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/LevelBuilder.h"
#include "screens/FightStarterUI.h"
#include "strike/MovementControll.h"

namespace {

// A fresh copy of the current level, let settle, then sent to its fight
// positions with the Fight button: both armies march at time scale 10.
void StartMarch(Engine::Application& application, Volley::GameScene& game) {
    Engine::Container& services = game.GetContainer();
    auto& strike = services.Resolve<Volley::MovementControll>();
    auto& builder = services.Resolve<Volley::LevelBuilder>();
    if (strike.IsRunning() && strike.CurrentState() != Volley::MovementControll::State::CheckTries) {
        builder.BuildLevel();
        builder.CurrentLevel()->Startup();
        strike.StartControll([] {});
    }
    for (int i = 0; i < 30; ++i) {
        application.RunFrame();
    }
    Engine::Transform* fight = strike.FightStarter()->GetTransform().Find("Fight");
    fight->GetGameObject().GetComponent<Engine::Button>()->Click();
}

}  // namespace

// Logic, physics and navigation of a shipped level while the armies march to
// their fight positions at ten times speed (ten physics steps a frame).
static void BM_StrikeMarchFrame(benchmark::State& state) {
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    {
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        auto& strike = game.GetContainer().Resolve<Volley::MovementControll>();
        StartMarch(application, game);
        std::uint64_t before = Bench::AllocationCount();
        std::uint64_t frames = 0;
        std::uint64_t restarts = 0;
        for (auto _ : state) {
            if (strike.CurrentState() != Volley::MovementControll::State::PrepareFight) {
                // The armies arrived: march a new copy of the level.
                state.PauseTiming();
                std::uint64_t paused = Bench::AllocationCount();
                StartMarch(application, game);
                before += Bench::AllocationCount() - paused;
                ++restarts;
                state.ResumeTiming();
            }
            application.RunFrame();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
        state.counters["time_scale"] = application.GetTime().TimeScale();
        state.counters["restarts"] = static_cast<double>(restarts);
    }
}
// The first and the biggest shipped level.
BENCHMARK(BM_StrikeMarchFrame)->Arg(0)->Arg(Bench::BiggestShippedLevel())->Unit(benchmark::kMillisecond);
