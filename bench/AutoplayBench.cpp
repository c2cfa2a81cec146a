#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayPlayerAim.h"
#include "app/GameSession.h"
#include "engine/app/HeadlessPlatform.h"

// The first three shipped levels played from start to result by the built-in player,
// headless: building each level (the first is built while the program starts), the strikes, the fight and the
// win screen. Starting the program (loading the content) is left out. real_time_factor is the level's length
// for a person (frames at 1/60 s) over the machine's time to run it.
static void BM_AutoplayedLevel(benchmark::State& state) {
    // A folder of its own, so two runs side by side share no files.
    std::string pattern = (std::filesystem::temp_directory_path() / "volley-bench-autoplay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    Volley::ProgramOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = 3;
    options.Seed = 1;
    options.Prefs = dir / "prefs.json";
    options.Analytics = dir / "analytics.jsonl";
    options.Content = VOLLEY_CONTENT_DIR;
    double playedSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(options.Prefs);
        std::ostringstream lines;
        auto session = std::make_unique<Volley::GameSession>(
            options, std::make_unique<Engine::HeadlessPlatform>(), lines);
        state.ResumeTiming();
        while (session->Step()) {
        }
        playedSeconds += session->GetApplication().GetTime().UnscaledTime();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["real_time_factor"] = benchmark::Counter(playedSeconds, benchmark::Counter::kIsRate);
    state.counters["played_s_per_level"] = playedSeconds / 3.0 / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The built-in player's weighing of one look at a battlefield of `units`
// enemies in squads of ten, a tenth as many of its own and one explosive prop
// per squad: every candidate point and its chain, as it does before each strike
// and every few frames in flight.
static void BM_AutoplayAim(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    Volley::AutoplayPlayerAim aim;
    for (int i = 0; i < units; ++i) {
        const int squad = i / 10;
        const Engine::Vector3 centre(static_cast<float>(squad % 10) * 12.0f, 0.0f,
                                     static_cast<float>(squad / 10) * 12.0f);
        aim.AddEnemy(centre + Engine::Vector3(static_cast<float>(i % 5) * 1.6f, 0.0f,
                                              static_cast<float>(i % 10 / 5) * 1.6f),
                     100.0f + static_cast<float>(i % 3) * 150.0f, 0.35f);
        if (i % 10 == 0) {
            aim.AddExplodable(centre + Engine::Vector3(-3.0f, 0.0f, 0.0f), 6.0f);
            aim.AddOwn(centre + Engine::Vector3(0.0f, 0.0f, -60.0f), 180.0f, 0.35f);
        }
    }
    std::vector<Volley::AutoplayPlayerAim::Strike> candidates;
    for (auto _ : state) {
        aim.Candidates(6.0f, candidates);
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_AutoplayAim)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
