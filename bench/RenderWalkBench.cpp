// The renderer's own walk over a shipped level, drawing nothing: culling,
// the choice of coarse meshes, batching and ordering, as the calling thread
// does it before the software renderer sees a triangle. The camera first
// looks all round once, so every mesh of the level (the terrain's tiles
// among them) has its batch, as after a flight over the field.
#include <benchmark/benchmark.h>

#include "ShippedGame.h"
#include "ShippedLevels.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "flow/GameScene.h"

namespace {

void BM_ShippedLevelWalk(benchmark::State& state) {
    Engine::NullRenderBackend backend;
    Engine::Renderer renderer(backend);
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    Volley::GameScene game(application.GetScene(), shipped.Content);
    game.Start();
    shipped.Settle();
    Engine::Camera* camera = Engine::Camera::MainOf(application.GetScene());
    if (camera == nullptr) {
        state.SkipWithError("the level has no camera");
        return;
    }
    Engine::Transform& eye = camera->GetTransform();
    const Engine::Quaternion start = eye.Rotation();
    for (int degrees = 0; degrees < 360; degrees += 10) {
        eye.SetRotation(Engine::Math::AngleAxis(static_cast<float>(degrees), Engine::Math::Up) * start);
        renderer.Render(application.GetScene());
    }
    eye.SetRotation(start);
    for (auto _ : state) {
        renderer.Render(application.GetScene());
    }
    state.counters["parts"] = static_cast<double>(renderer.LastFrame().Meshes);
    state.counters["batches"] = static_cast<double>(renderer.LastFrame().Batches);
    state.counters["triangles"] = static_cast<double>(renderer.LastFrame().Triangles);
}
BENCHMARK(BM_ShippedLevelWalk)
    ->Arg(Bench::BiggestShippedLevel())
    ->Arg(Bench::FirstTerrainShippedLevel())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
