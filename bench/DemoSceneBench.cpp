/*
 * Builds the demo scene once in a headless application, then times whole frames: update, render,
 * present and finish, with nothing paused.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "DemoScene.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"

// The demo battlefield drawn offscreen at 720 × 1280, frame after frame, with
// its crates and balls settling under physics.
static void BM_DemoSceneOffscreenFrame(benchmark::State& state) {
    Engine::Application application(std::make_unique<Engine::HeadlessPlatform>());
    Volley::BuildDemoScene(application.GetScene());
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "bench", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    for (auto _ : state) {
        application.RunFrame();
        renderer.Render(application.GetScene());
        renderer.Present();
        // Kept inside the loop so that any waiting for the drawing to end counts towards the
        // frame.
        device.Finish();
    }
}
// Wall-clock time is reported because CPU time would leave out waiting.
BENCHMARK(BM_DemoSceneOffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
