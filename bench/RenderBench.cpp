// Frame cost of the renderer on a battlefield-like scene: a ground, a few
// buildings of boxes, figures of eight boxes each, a light, fog and a camera
// above and behind the armies. The GL benchmarks draw offscreen at 720 × 1280
// through the software renderer and wait for the frame to finish; the null
// benchmark measures only the walk over the scene.
// BM_ShippedLevelRender draws the shipped game itself: the catalogue's
// biggest level (most mesh renderers) after its start, with the sky, fog,
// shadows and the UI, as the window would; triangles and shadow_triangles
// count what it hands the software renderer, whose calling thread transforms
// and bins them while the other threads shade.
// Set VOLLEY_RENDER_BENCH_PNG=file.png to save the drawn frame once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ShippedGame.h"
#include "ShippedLevels.h"
#include "engine/app/UiOverlay.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontAtlas.h"
#include "flow/GameScene.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::Mesh;
using Engine::Vector3;

// Each call makes a new material, so callers that want parts to share one keep the pointer and
// pass it on, as the scene does for walls, roofs and uniforms.
std::shared_ptr<Material> Colored(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor("_BaseColor", color);
    return material;
}

Engine::GameObject& Part(Engine::Scene& scene, Engine::Transform* parent,
                         const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<Material>& material,
                         const Vector3& position, const Vector3& scale) {
    // With a null parent the object is a root, and the local position and scale set below are then
    // its world ones.
    Engine::GameObject& object = scene.CreateGameObject("Part", parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<Engine::MeshRenderer>(mesh, material);
    return object;
}

// A soldier of eight boxes: legs, body, arms, head, gun.
void Figure(Engine::Scene& scene, const Vector3& position, float yaw,
            const std::shared_ptr<Material>& uniform, const std::shared_ptr<Material>& skin,
            const std::shared_ptr<Material>& metal) {
    // The root has no mesh of its own; it only places and turns the parts. A figure is therefore
    // nine objects but eight mesh renderers.
    Engine::GameObject& root = scene.CreateGameObject("Figure");
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    Engine::Transform* t = &root.GetTransform();
    const auto& box = Mesh::Box();
    // Positions are box centres relative to the feet: a leg 0.9 high centred at 0.45 reaches from
    // 0 to 0.9, where the body (1.25 - 0.35) begins.
    Part(scene, t, box, uniform, {-0.15f, 0.45f, 0.0f}, {0.2f, 0.9f, 0.25f});
    Part(scene, t, box, uniform, {0.15f, 0.45f, 0.0f}, {0.2f, 0.9f, 0.25f});
    Part(scene, t, box, uniform, {0.0f, 1.25f, 0.0f}, {0.55f, 0.7f, 0.3f});
    Part(scene, t, box, uniform, {-0.35f, 1.2f, 0.1f}, {0.15f, 0.65f, 0.15f});
    Part(scene, t, box, uniform, {0.35f, 1.2f, 0.1f}, {0.15f, 0.65f, 0.15f});
    Part(scene, t, box, skin, {0.0f, 1.8f, 0.0f}, {0.3f, 0.3f, 0.3f});
    // A thin slab slightly wider than the head, set over its top as a cap.
    Part(scene, t, box, uniform, {0.0f, 1.98f, 0.0f}, {0.34f, 0.1f, 0.34f});
    // Reaches from z = 0.05 to 0.85, so the figure faces +z until its yaw turns it.
    Part(scene, t, box, metal, {0.3f, 1.3f, 0.45f}, {0.08f, 0.1f, 0.8f});
}

struct Battlefield {
    explicit Battlefield(int figuresPerArmy) {
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 22.0f, -38.0f});
        eye.GetTransform().SetEulerAngles({32.0f, 0.0f, 0.0f});
        Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(55.0f);
        camera.SetClearColor({0.62f, 0.74f, 0.86f, 1.0f});

        Engine::GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        Engine::DirectionalLight& light = sun.AddComponent<Engine::DirectionalLight>();
        light.SetColor({1.0f, 0.96f, 0.88f});
        light.SetIntensity(0.75f);
        light.SetAmbient(Color::Grey(0.4f));

        Part(scene, nullptr, Mesh::Plane(), Colored({0.45f, 0.6f, 0.32f}), {0.0f, 0.0f, 40.0f},
             {20.0f, 1.0f, 20.0f});

        // The fixed seed gives the same buildings on each run, which keeps the timings comparable.
        // Adding or reordering draws changes the layout, and with it the measured scene.
        Engine::Random random(7);
        auto concrete = Colored({0.78f, 0.74f, 0.66f});
        auto roof = Colored({0.6f, 0.3f, 0.25f});
        for (int i = 0; i < 10; ++i) {
            // Braced initialisers are evaluated left to right, so x is drawn before z on any
            // compiler; the height is the third draw for each building.
            Vector3 base{random.Range(-45.0f, 45.0f), 0.0f, random.Range(25.0f, 140.0f)};
            float height = random.Range(4.0f, 14.0f);
            // Three boxes per building. At height 10 the walls are centred at 5 and span 0 to 10,
            // and the roof, centred at 10.4 and 0.8 thick, rests on them from 10 to 10.8. The
            // annex, 2 wide and centred 5 to the side, starts at 4, just where the 8 wide walls
            // end.
            Part(scene, nullptr, Mesh::Box(), concrete, base + Vector3{0.0f, height / 2, 0.0f},
                 {8.0f, height, 7.0f});
            Part(scene, nullptr, Mesh::Box(), roof, base + Vector3{0.0f, height + 0.4f, 0.0f},
                 {8.6f, 0.8f, 7.6f});
            Part(scene, nullptr, Mesh::Box(), concrete, base + Vector3{5.0f, 1.5f, 0.0f}, {2.0f, 3.0f, 4.0f});
        }

        auto skin = Colored({0.9f, 0.72f, 0.55f});
        auto metal = Colored(Color::Grey(0.25f));
        auto blue = Colored({0.2f, 0.35f, 0.8f});
        auto red = Colored({0.8f, 0.2f, 0.18f});
        // Even indices go to the blue army and odd ones to the red, and each pair shares a rank,
        // so both armies get the same formation of 20 per row. Figure 47 is red with rank 23: x =
        // 3 * 1.6 - 16 = -11.2, z = 1.8 + 30 = 31.8, turned by 180 degrees to face the blue side.
        for (int i = 0; i < figuresPerArmy * 2; ++i) {
            bool friendly = i % 2 == 0;
            int rank = i / 2;
            float x = static_cast<float>(rank % 20) * 1.6f - 16.0f;
            float z = static_cast<float>(rank / 20) * 1.8f + (friendly ? 0.0f : 30.0f);
            Figure(scene, {x, 0.0f, z}, friendly ? 0.0f : 180.0f, friendly ? blue : red, skin, metal);
        }

        Engine::ParticleSettings fire;
        // No burst, so the particles come from the steady rate alone: at 60 per second and
        // lifetimes up to 1.2 s, about 72 at most are alive at once.
        fire.BurstCount = 0;
        fire.EmissionRate = 60.0f;
        fire.Looping = true;
        fire.LifetimeMin = 0.6f;
        fire.LifetimeMax = 1.2f;
        fire.SpeedMin = 1.0f;
        fire.SpeedMax = 3.0f;
        fire.SpreadAngle = 20.0f;
        fire.Radius = 0.8f;
        fire.StartSize = 1.4f;
        fire.EndSize = 0.4f;
        fire.Gravity = -1.0f;
        // Alpha falls to 0 at the end of life, so particles fade out instead of vanishing
        // abruptly.
        fire.ColorOverLife = {{0.0f, {1.0f, 0.8f, 0.4f, 0.5f}},
                              {0.4f, {1.0f, 0.4f, 0.1f, 0.4f}},
                              {1.0f, {0.5f, 0.1f, 0.05f, 0.0f}}};
        Engine::GameObject& flames = scene.CreateGameObject("Fire");
        flames.GetTransform().SetPosition({6.0f, 0.5f, 18.0f});
        flames.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        effect = &flames.AddComponent<Engine::ParticleEffect>(fire);
        effect->Play();
        // 90 steps of 1/60 s are 1.5 s, longer than the longest lifetime of 1.2 s, so the fire has
        // reached its full size before the first frame is drawn. The benchmark loops make no
        // Simulate call of their own.
        for (int i = 0; i < 90; ++i) {
            effect->Simulate(1.0f / 60.0f);
        }
    }

    Engine::Time time;
    Engine::Scene scene;
    // Puts the clock into the scene's context during member initialisation, so it is there before
    // the constructor body adds components. It depends on time and scene being declared above it.
    bool provided = (scene.Context().Provide(time), true);
    Engine::ParticleEffect* effect = nullptr;
};

void ConfigureFog(Engine::Renderer& renderer) {
    renderer.Settings().Fog = true;
    // The same colour as the camera's clear colour, so distant objects fade into the background.
    // Change the two together, or far shapes will stand out against the sky.
    renderer.Settings().FogColor = {0.62f, 0.74f, 0.86f, 1.0f};
    renderer.Settings().FogStart = 40.0f;
    renderer.Settings().FogEnd = 160.0f;
}

void RenderOffscreen(benchmark::State& state) {
    // The backend refers to the device and the renderer to the backend, so they are created in
    // this order and destroyed in the reverse one.
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "bench", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    ConfigureFog(renderer);
    Battlefield field(static_cast<int>(state.range(0)));
    // One frame is drawn before the timing, which keeps first-use work out of the measurement and
    // provides the picture to save.
    renderer.Render(field.scene);
    device.Finish();
    // An unset variable gives null and no file is written. The path is the same for each argument
    // and for the shipped level below, so a later run replaces the picture of an earlier one; run
    // a single benchmark to keep its image.
    if (const char* png = std::getenv("VOLLEY_RENDER_BENCH_PNG")) {
        device.SavePng(png);
    }
    for (auto _ : state) {
        renderer.Render(field.scene);
        // Waiting inside the loop makes the time cover the finished drawing. Without it the loop
        // could measure little more than the submission of commands.
        device.Finish();
        backend.Present();
    }
    // Taken from the last frame. The scene for argument 100 holds 200 * 8 figure parts, 30
    // building boxes and the ground, 1631 mesh renderers in all, as a reference for this counter.
    state.counters["parts"] = static_cast<double>(renderer.LastFrame().Meshes);
    if (!backend.LastError().empty()) {
        state.SkipWithError(backend.LastError().c_str());
    }
}
// Figures per army: 100 (the demo's 200 figures), then 1000 soldiers in all.
BENCHMARK(RenderOffscreen)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void WalkSceneWithoutDrawing(benchmark::State& state) {
    // The scene and fog match those of RenderOffscreen, so the gap between the two results for the
    // same argument is the cost of the real backend and its drawing.
    Engine::NullRenderBackend backend;
    Engine::Renderer renderer(backend);
    ConfigureFog(renderer);
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        renderer.Render(field.scene);
    }
    state.counters["parts"] = static_cast<double>(renderer.LastFrame().Meshes);
}
BENCHMARK(WalkSceneWithoutDrawing)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ShippedLevelRender(benchmark::State& state) {
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "bench", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    Bench::ShippedGame shipped(static_cast<int>(state.range(0)));
    Engine::Application& application = shipped.Application;
    {
        // The inner block ends the game and the UI overlay before the application, whose scene and
        // font atlas they use, and before the device.
        Volley::GameScene game(application.GetScene(), shipped.Content);
        game.Start();
        shipped.Settle();
        Engine::UiOverlay ui(application.Context().Find<Engine::FontAtlas>());
        // Presenting is left out of the lambda so that the first frame can be saved after it is
        // finished and before it is presented.
        auto frame = [&] {
            renderer.Render(application.GetScene());
            ui.Draw(renderer, 720.0f, 1280.0f);
            device.Finish();
        };
        frame();
        if (const char* png = std::getenv("VOLLEY_RENDER_BENCH_PNG")) {
            device.SavePng(png);
        }
        backend.Present();
        // The application's own frame is not run here, so the loop redraws the level as it stood
        // after settling, and game logic and physics stay out of the time.
        for (auto _ : state) {
            frame();
            backend.Present();
        }
        // These figures describe the last frame drawn, not a sum over the iterations.
        state.counters["parts"] = static_cast<double>(renderer.LastFrame().Meshes);
        state.counters["triangles"] = static_cast<double>(renderer.LastFrame().Triangles);
        state.counters["shadow_triangles"] = static_cast<double>(renderer.LastFrame().ShadowTriangles);
        state.counters["samples"] = backend.Samples();
        if (!backend.LastError().empty()) {
            state.SkipWithError(backend.LastError().c_str());
        }
    }
}
// The argument is computed while the benchmark is registered, during static initialisation, so
// finding the biggest level cannot rely on anything set up in main. Real time is used because
// shading runs on other threads, whose work the calling thread's CPU time would miss.
BENCHMARK(BM_ShippedLevelRender)
    ->Arg(Bench::BiggestShippedLevel())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
