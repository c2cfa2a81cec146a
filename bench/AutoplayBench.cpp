#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameSession.h"
#include "engine/app/HeadlessPlatform.h"

// One shipped level played from start to result by the built-in player,
// headless, building included. real_time_factor is the level's length for a
// person (frames at 1/60 s) over the machine's time to run it.
static void BM_AutoplayedLevel(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "volley-bench-autoplay";
    std::filesystem::create_directories(dir);
    Volley::ProgramOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = 1;
    options.Seed = 1;
    options.Prefs = dir / "prefs.json";
    options.Analytics = dir / "analytics.jsonl";
    options.Content = VOLLEY_CONTENT_DIR;
    double playedSeconds = 0.0;
    for (auto _ : state) {
        std::filesystem::remove(options.Prefs);
        std::ostringstream lines;
        Volley::GameSession session(options, std::make_unique<Engine::HeadlessPlatform>(), lines);
        while (session.Step()) {
        }
        playedSeconds += session.GetApplication().GetTime().UnscaledTime();
    }
    state.counters["real_time_factor"] = benchmark::Counter(playedSeconds, benchmark::Counter::kIsRate);
    state.counters["played_s_per_level"] = playedSeconds / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayedLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
