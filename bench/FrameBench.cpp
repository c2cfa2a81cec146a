/*
 * Measures headless application frames in two ways. The first benchmark counts heap allocations
 * per frame in a populated world that has already run for ten frames, so start-up work stays out
 * of the figure. The other two share one routine that runs a frame with a debug window, renders
 * the scene, draws the overlay and presents; they differ only in the backend behind the renderer,
 * which separates the cost of building and converting the GUI from the cost of drawing it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "SteadyFrames.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/UiOverlay.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/DebugGui.h"

namespace {

// A component that does a little work every frame and publishes a value.
class Mover final : public Engine::Component {
public:
    Engine::ReactiveProperty<int> Ticks{0};

protected:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Engine::Vector3{0.0f, 0.0f, 0.01f});
        // The value differs from the last one, so this counts as a change even for a property that
        // ignores equal values.
        Ticks.SetValue(Ticks.Value() + 1);
    }
};

// Never returns, and keeps a reference to the counter in its coroutine frame, so the counter has
// to outlive the routine's last resume. The first increment comes only after the first NextFrame.
Engine::Routine Patrol(int& laps) {
    for (;;) {
        co_await Engine::NextFrame();
        ++laps;
    }
}

// A headless application with 500 updating objects, their subscribers, and
// routines resumed every frame.
struct SteadyWorld {
    // Members are destroyed in reverse order, so the subscriptions end while the application and
    // the properties they listen to still exist.
    Engine::Application application{std::make_unique<Engine::HeadlessPlatform>()};
    std::vector<Engine::Subscription> subscriptions;
    int sink = 0;
    int laps = 0;

    SteadyWorld() {
        auto& scene = application.GetScene();
        for (int i = 0; i < 500; ++i) {
            auto& object = scene.CreateGameObject("Mover");
            auto& mover = object.AddComponent<Mover>();
            // The callback captures this, so a SteadyWorld must stay where it was built: a copy or
            // a move would leave the callbacks writing to the old object.
            subscriptions.push_back(mover.Ticks.Subscribe([this](const int& v) { sink += v; }));
            // Every tenth object gets a routine: 500 / 10 = 50 routines, all counting into the
            // same laps.
            if (i % 10 == 0) {
                Engine::StartRoutine(mover, Patrol(laps));
            }
        }
        subscriptions.push_back(
            application.Streams().EveryUpdate().Subscribe([this](const int64_t&) { ++sink; }));
        subscriptions.push_back(
            application.Streams().EveryLateUpdate().Subscribe([this](const int64_t&) { ++sink; }));
        for (int i = 0; i < 10; ++i) {
            application.RunFrame();
        }
    }
};

}  // namespace

static void BM_SteadyHeadlessFrameAllocations(benchmark::State& state) {
    SteadyWorld world;
    std::uint64_t frames = 0;
    // Read after the world is built and warmed up, so the difference taken below covers the
    // measured loop and not the construction.
    std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        world.application.RunFrame();
        ++frames;
    }
    std::uint64_t allocations = Bench::AllocationCount() - before;
    benchmark::DoNotOptimize(world.sink);
    // A fraction is meaningful here: 5 allocations in 1000 frames show as 0.005, which points to
    // something that grows now and then rather than on each frame.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyHeadlessFrameAllocations);

namespace {

// A tuning window and a frame-time label drawn every frame, as a developer
// would leave them on while playing.
class TuningPanel final : public Engine::Component {
protected:
    void Update() override {
        Engine::DebugGui& gui = GetContext().Get<Engine::DebugGui>();
        gui.Label({0.0f, 1232.0f, 720.0f, 48.0f}, 40.0f, {1, 1, 1, 1}, "16.7 ms (60 fps)");
        if (gui.BeginWindow("Tuning", {20.0f, 700.0f, 480.0f, 400.0f})) {
            gui.Text("Squads 12 / 12, units 480");
            gui.Checkbox("Paused", _paused);
            gui.SliderFloat("Time scale", _timeScale, 0.0f, 2.0f);
            // The click result is dropped, since the button is there only for its layout and
            // drawing cost.
            gui.Button("Skip level");
        }
        // Called whether or not BeginWindow returned true, so that each begin has its end; moving
        // it into the branch would break the pairing when the contents are skipped.
        gui.EndWindow();
    }

private:
    // Kept in the component because a local would be reset on each Update. Only the widgets use
    // these two values; they neither pause nor slow the application.
    bool _paused = false;
    float _timeScale = 1.0f;
};

// One headless frame with the panel, then its canvases and debug GUI drawn
// through `renderer`.
void RunDebugGuiFrames(benchmark::State& state, Engine::Renderer& renderer, Engine::GraphicsDevice* device) {
    Engine::Application application{std::make_unique<Engine::HeadlessPlatform>()};
    application.GetScene().CreateGameObject("Panel").AddComponent<TuningPanel>();
    Engine::UiOverlay overlay(nullptr);
    std::size_t triangles = 0;
    Bench::RunSteadyFrames(state, [&] {
        // Has to come first: the panel issues its widgets during this frame's Update, and the
        // overlay then draws the resulting list.
        application.RunFrame();
        renderer.Render(application.GetScene());
        overlay.Draw(renderer, 720.0f, 1280.0f, application.GetDebugGui());
        // The null backend has no device to wait for. With a real one, waiting here puts the
        // drawing itself into the frame's time, not just the handing over of commands.
        if (device != nullptr) {
            device->Finish();
        }
        renderer.Present();
        // Three indices make a triangle, so 600 indices count as 200. The value left after the
        // loop is that of the last frame.
        triangles = application.GetDebugGui()->DrawList().Indices.size() / 3;
    });
    state.counters["triangles"] = static_cast<double>(triangles);
}

}  // namespace

// The application's frame with the debug GUI, and the overlay's conversion
// of its draw list, without drawing.
static void BM_DebugGuiFrameWithoutDrawing(benchmark::State& state) {
    Engine::NullRenderBackend backend;
    Engine::Renderer renderer(backend);
    RunDebugGuiFrames(state, renderer, nullptr);
}
BENCHMARK(BM_DebugGuiFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// The same, drawn offscreen at 720 x 1280 through the software renderer.
static void BM_DebugGuiFrameOffscreen(benchmark::State& state) {
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "bench", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    RunDebugGuiFrames(state, renderer, &device);
    // Checked once after the run, so that a rendering error marks the benchmark as failed and its
    // time is not taken for a valid result.
    if (!backend.LastError().empty()) {
        state.SkipWithError(backend.LastError().c_str());
    }
}
BENCHMARK(BM_DebugGuiFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();
