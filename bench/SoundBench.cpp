// Sound costs: rendering the shipped sound library (at start-up, one recipe
// a frame), mixing one frame of a busy battle offline, and the allocations of
// heard game frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavRecorder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/SoundLibrary.h"
#include "screens/FightStarterUI.h"

using namespace Engine;

namespace {

constexpr int Rate = 44100;

// Members are initialised in the order they are declared, and this order matters: the registries,
// then their filling, then the database that uses them, then the library loaded from it. The
// recipes are reached through that library, so keep this object alive while the pointers from
// Recipes() are in use.
struct ShippedSounds {
    ComponentRegistry components;
    AssetRegistry assets;
    // The comma expression turns a call into a member initialiser, so the registration runs
    // between the registries and the database.
    bool registered = (Volley::RegisterGameContent(components, assets), true);
    AssetDatabase content{VOLLEY_CONTENT_DIR, components, assets};
    const Volley::SoundLibrary& library = content.Load<Volley::SoundLibrary>("configs/sound_library.json");

    std::vector<const SoundRecipe*> Recipes() const {
        return {library.Launch,         library.Whoosh,  library.SmallExplosion, library.BigExplosion,
                library.ChainExplosion, library.Gunfire, library.TankShot,       library.Rotor,
                library.Click,          library.Victory, library.Defeat,         library.Music};
    }
};

void BM_RenderSoundLibrary(benchmark::State& state) {
    ShippedSounds sounds;
    const std::vector<const SoundRecipe*> recipes = sounds.Recipes();
    double seconds = 0.0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the length of one whole library and not a sum
        // over iterations. A recipe of 66150 samples adds 66150 / 44100 = 1.5 s.
        seconds = 0.0;
        for (const SoundRecipe* recipe : recipes) {
            std::vector<float> samples = Synthesizer::Render(recipe->Layers(), 1.0f, Rate);
            seconds += static_cast<double>(samples.size()) / Rate;
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_RenderSoundLibrary)->Unit(benchmark::kMillisecond);

// Every voice busy (a blast, its chain, gunfire): one 1/60 s frame of the mix.
void BM_OfflineMixFrame(benchmark::State& state) {
    AudioDevice::Options options;
    options.Offline = true;
    AudioDevice device(options);
    ShippedSounds sounds;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const SoundRecipe* recipe : sounds.Recipes()) {
        std::vector<float> samples = Synthesizer::Render(recipe->Layers(), 1.0f, Rate);
        // The clips keep the order of Recipes(), twelve in all, and outlive the timed loop that
        // plays them.
        clips.push_back(AudioClip::FromSamples("sound", samples, Rate));
    }
    EngineContext context;
    context.Provide(device);
    Scene scene(context);
    AudioSource& source = scene.CreateGameObject("Sound").AddComponent<AudioSource>();
    source.SetPitch(0.3f);
    // 44100 / 60 gives 735 samples, the length of one frame.
    std::vector<float> frame(Rate / 60);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Voices that have ended are replaced with the clock stopped, so the timed part mixes a
        // full set of 32. With 30 still playing, i runs over 30 and 31 and starts clips 30 % 12 =
        // 6 and 31 % 12 = 7.
        if (source.PlayingVoices() < 32) {
            state.PauseTiming();
            for (int i = source.PlayingVoices(); i < 32; ++i) {
                source.PlayOneShot(*clips[static_cast<std::size_t>(i) % clips.size()], 0.5f);
            }
            state.ResumeTiming();
        }
        // Read after the top-up, so that allocations made by starting voices stay out of the
        // count.
        const std::uint64_t before = Bench::AllocationCount();
        device.Mix(frame);
        allocations += Bench::AllocationCount() - before;
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OfflineMixFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The shipped game heard through the offline mixer and written to a file:
// frames of a missile's flight (its whoosh follows the speed every frame).
void BM_HeardFlightFrameAllocations(benchmark::State& state) {
    AudioDevice::Options options;
    options.Offline = true;
    AudioDevice device(options);
    // The process id keeps two benchmark runs at the same time from writing to one file.
    const auto file =
        std::filesystem::temp_directory_path() / ("volley-bench-" + std::to_string(::getpid()) + ".wav");
    {
        // The recorder lives in this block so that it is destroyed before the file is removed
        // below.
        WavRecorder recorder(file, device);
        Bench::ShippedGame shipped(0);
        // The device goes into the context before the game scene is constructed, so it is already
        // there when the game starts.
        shipped.Application.Context().Set(&device);
        {
            Volley::GameScene game(shipped.Application.GetScene(), shipped.Content);
            game.Start();
            // The game frame runs first and its sound is recorded after it; the allocations
            // counted below cover both.
            auto step = [&] {
                shipped.Application.RunFrame();
                recorder.RecordFrame();
            };
            // Thirty frames pass before the shot and five after it, all outside the timed loop, so
            // the count begins with the missile already launched.
            for (int i = 0; i < 30; ++i) {
                step();
            }
            game.FightStarter().FireButton()->Click();
            for (int i = 0; i < 5; ++i) {
                step();
            }
            std::uint64_t allocations = 0;
            for (auto _ : state) {
                const std::uint64_t before = Bench::AllocationCount();
                step();
                allocations += Bench::AllocationCount() - before;
            }
            state.counters["allocations_per_frame"] =
                benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
        }
        // The inner block has already destroyed the game scene with its services, so the objects
        // can go now, while the recorder and the device still exist.
        shipped.Application.GetScene().Clear();
    }
    std::filesystem::remove(file);
}
// The fixed count keeps every run on the same 60 frames after the launch. Left to choose for
// itself, the library could run on past the flight and average in quieter frames.
BENCHMARK(BM_HeardFlightFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace
