// What a blast costs to draw: a shipped level in the game scene is blown up
// whole by one blast at the centre of its armies (the missile's effect, with
// a reach that takes in every unit and prop), watched as the game watches a
// blast: from two blast radii back and one up, along the start view. The
// 180 frames that follow (fireball, smoke, debris, chain blasts of
// barrels and fuel tanks, bodies flying) are drawn offscreen at
// 720 × 1280 through the software renderer. Each iteration is the drawing of
// one of those frames with the UI over it, as the window shows it (the game
// update is not timed); p95_ms is the frame time that 95 % of them stay
// within.
// Set VOLLEY_BLAST_BENCH_PNG=prefix to save frames 10 and 120 as prefix-N.png.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "ShippedLevels.h"
#include "engine/app/UiOverlay.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontAtlas.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionPresenterService.h"
#include "flow/GameScene.h"
#include "flow/GameSceneConfig.h"
#include "framework/camera/CameraPresenter.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "strike/CameraService.h"
#include "units/MilitantUnit.h"

namespace {

constexpr int FramesAfterBlast = 180;
// Long enough for the camera to glide to the level's start viewpoint.
constexpr int FramesBeforeBlast = 120;
constexpr float LevelWideReach = 75.0f;

Engine::Vector3 ArmiesCentre(Volley::Level& level) {
    Engine::Vector3 sum{0.0f};
    int count = 0;
    auto add = [&](Volley::MilitantUnit& unit) {
        sum += unit.GetTransform().Position();
        ++count;
    };
    level.EnemyLevelUnits().GetAliveUnits().ForEach(add);
    level.PlayerLevelUnits().GetAliveUnits().ForEach(add);
    Engine::Vector3 centre = count > 0 ? sum / static_cast<float>(count) : Engine::Vector3{0.0f};
    return centre;
}

// Where the blast view of a strike first stops: two radii back along the
// camera's view, one up, looking at the blast.
void WatchFromClose(Volley::CameraService& camera, const Volley::ExplosionData& blast) {
    Engine::Transform& eye = camera.Camera().GetTransform();
    Engine::Vector3 back = eye.Rotation() * Engine::Vector3{0.0f, 0.0f, -1.0f};
    back.y = 0.0f;
    back = Engine::Math::Normalize(back);
    Engine::Vector3 position =
        blast.Point + back * (2.0f * blast.Radius) + Engine::Vector3{0.0f, blast.Radius, 0.0f};
    camera.Presenter().MoveTo(position, Engine::Math::Identity);
    eye.SetRotation(Engine::Math::LookRotation(Engine::Math::Normalize(blast.Point - position)));
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

static void BM_BlastRender(benchmark::State& state) {
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "bench", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    const char* png = std::getenv("VOLLEY_BLAST_BENCH_PNG");
    {
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        for (int i = 0; i < FramesBeforeBlast; ++i) {
            application.RunFrame();
        }
        Engine::Container& services = game.GetContainer();
        Volley::Level& level = *services.Resolve<Volley::LevelBuilder>().CurrentLevel();
        Volley::ExplosionData blast{ArmiesCentre(level), LevelWideReach, 150.0f, 3.0f};
        blast.Point.y = 0.0f;
        services.Resolve<Volley::ExplosionImpactService>().ImpactWithExplosion(blast);
        blast.Radius =
            shipped.Content.Load<Volley::GameSceneConfig>(Volley::GameSceneConfig::File).ExplosionRadius;
        services.Resolve<Volley::ExplosionPresenterService>().PlayExplosion(blast);
        WatchFromClose(services.Resolve<Volley::CameraService>(), blast);

        Engine::UiOverlay ui(application.Context().Find<Engine::FontAtlas>());
        std::vector<double> frames;
        frames.reserve(FramesAfterBlast);
        std::size_t peakParticles = 0;
        float leastShrink = 1.0f;
        for (auto _ : state) {
            application.RunFrame();
            auto start = std::chrono::steady_clock::now();
            renderer.Render(application.GetScene());
            ui.Draw(renderer, 720.0f, 1280.0f);
            device.Finish();
            std::chrono::duration<double> drawn = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(drawn.count());
            frames.push_back(drawn.count() * 1000.0);
            peakParticles = std::max(peakParticles, renderer.LastFrame().Particles);
            leastShrink = std::min(leastShrink, renderer.LastFrame().ParticleShrink);
            if (png != nullptr && (frames.size() == 10 || frames.size() == 120)) {
                device.SavePng(std::string(png) + "-" + std::to_string(frames.size()) + ".png");
            }
            backend.Present();
        }
        state.counters["p95_ms"] = Percentile(frames, 0.95);
        state.counters["median_ms"] = Percentile(frames, 0.5);
        state.counters["max_ms"] = Percentile(frames, 1.0);
        state.counters["peak_particles"] = static_cast<double>(peakParticles);
        state.counters["least_shrink"] = leastShrink;
        if (!backend.LastError().empty()) {
            state.SkipWithError(backend.LastError().c_str());
        }
    }
}
// The first shipped level and the biggest of the first catalogue.
BENCHMARK(BM_BlastRender)
    ->Arg(0)
    ->Arg(Bench::BiggestShippedLevel())
    ->Iterations(FramesAfterBlast)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
