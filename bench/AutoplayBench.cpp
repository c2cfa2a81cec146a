#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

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
