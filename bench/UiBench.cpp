// UI frame costs: building the draw list of a battle screen with one cost
// banner per enemy unit, routing pointers through it, and a debug GUI frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// The fixed coordinates below are chosen for this size: banners circle its middle at (540, 1200),
// and the tapping finger lands at x 390, which is 540 - 150.
constexpr Vector2 Screen{1080.0f, 2400.0f};

// The parent can be any component, so the canvas and a nested RectTransform both fit. The
// RectTransform added here is what callers later fetch from the returned object and dereference
// without a null check.
GameObject& AddElement(Scene& scene, Component& parent, const std::string& name, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 position) {
    auto& object = scene.CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
    return object;
}

// A battle screen: power bar with two percentages, Fight and Fire buttons,
// and `banners` price banners (rounded panel and text) under a container.
struct BattleScreen {
    // Members are built in this order and destroyed in reverse, so the font is there before the
    // scene and outlives it.
    FontAtlas font;
    Scene scene;
    // The comma expression exists for its side effect: it provides the font to the scene context
    // after the scene is built and before the canvas is created. The stored value is just true.
    bool provided = (scene.Context().Provide(font), true);
    Canvas& canvas = scene.CreateGameObject("Canvas").AddComponent<Canvas>();
    std::vector<Transform*> banners;

    explicit BattleScreen(int bannerCount) {
        auto& bar = AddElement(scene, canvas, "PowerBar", {0, 1}, {1, 1}, {0.5f, 1}, {-80, 40}, {0, -60});
        bar.AddComponent<Image>().SetSprite(Sprite::RoundedRect(20));
        auto& fill = AddElement(scene, *bar.GetComponent<RectTransform>(), "Fill", {0, 0}, {1, 1},
                                {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Three eighths of the bar, which the labels show rounded as 38%.
        fill.AddComponent<Image>().SetFillAmount(0.375f);
        for (const char* side : {"Player", "Enemy"}) {
            auto& label = AddElement(scene, *bar.GetComponent<RectTransform>(), side, {0, 0}, {1, 1},
                                     {0.5f, 0.5f}, {-20, 0}, {0, 0});
            label.AddComponent<Text>().SetString("38%");
        }
        const std::pair<const char*, float> buttons[] = {{"Fight", -150.0f}, {"Fire", 150.0f}};
        for (auto [name, x] : buttons) {
            // Anchored to the bottom centre with a bottom pivot, so Fight spans x 260 to 520 and y
            // 120 to 230 on the 1080 wide screen. The event benchmark taps its centre, (390, 175).
            auto& button =
                AddElement(scene, canvas, name, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 110}, {x, 120});
            button.AddComponent<Image>().SetSprite(Sprite::RoundedRect(24));
            button.AddComponent<Button>();
            AddElement(scene, *button.GetComponent<RectTransform>(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f},
                       {0, 0}, {0, 0})
                .AddComponent<Text>()
                .SetString(name);
        }
        auto& container = AddElement(scene, canvas, "Banners", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        container.AddComponent<CanvasGroup>();
        for (int i = 0; i < bannerCount; ++i) {
            // The pivot is the middle of the bottom edge, so the position set in MoveBanners is
            // the point the panel stands on. Until then all banners lie on top of each other at
            // the screen centre.
            auto& banner = AddElement(scene, *container.GetComponent<RectTransform>(), "Banner", {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0.5f, 0}, {90, 36}, {0, 0});
            banner.AddComponent<Image>().SetSprite(Sprite::RoundedRect(12));
            auto& text = AddElement(scene, *banner.GetComponent<RectTransform>(), "Cost", {0, 0}, {1, 1},
                                    {0.5f, 0.5f}, {0, 0}, {0, 0})
                             .AddComponent<Text>();
            text.SetString("1.5k$");
            text.SetFontSize(24);
            // Takes the price text out of pointer raycasts.
            text.SetRaycastTarget(false);
            // The scene owns the banners; these pointers only spare MoveBanners a lookup.
            banners.push_back(&banner.GetTransform());
        }
    }

    // Banners follow their units: a new screen position every frame.
    void MoveBanners(int frame) {
        for (std::size_t i = 0; i < banners.size(); ++i) {
            // The index spreads the banners along the path and the frame moves them on. Sine and
            // cosine keep x within 140 to 940 and y within 300 to 2100, so each position is on
            // screen; banner 0 at frame 0 is at (540, 2100).
            float t = static_cast<float>(i) * 0.37f + frame * 0.01f;
            banners[i]->SetPosition(
                {540.0f + 400.0f * std::sin(t), 1200.0f + 900.0f * std::cos(t * 0.7f), 20.0f});
        }
    }
};

void BM_UiBuildDrawList(benchmark::State& state) {
    BattleScreen screen(static_cast<int>(state.range(0)));
    UiDrawList list;
    int frame = 0;
    const bool moving = state.range(1) != 0;
    screen.canvas.BuildDrawList(Screen.x, Screen.y, list);  // the list reaches its size once
    // Read after the first build, so growing the list to its size does not count towards
    // allocs_per_frame.
    std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        if (moving) {
            // Moving is inside the timed loop, so its time and allocations are part of the moving
            // results.
            screen.MoveBanners(++frame);
        }
        // Reuses one list for all frames, so the quads counter reports the last frame alone.
        list.Clear();
        screen.canvas.BuildDrawList(Screen.x, Screen.y, list);
        benchmark::DoNotOptimize(list.Quads.data());
    }
    std::uint64_t allocations = Bench::AllocationCount() - before;
    state.counters["quads"] = static_cast<double>(list.Quads.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// Second argument 1: every banner moves each frame, as they follow units.
BENCHMARK(BM_UiBuildDrawList)
    ->ArgNames({"banners", "moving"})
    ->Args({0, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_UiEventSystemProcess(benchmark::State& state) {
    BattleScreen screen(static_cast<int>(state.range(0)));
    EventSystem events;
    // A finger held on empty battlefield (steering) and one tapping a button:
    // every frame raycasts both through the whole tree.
    const PointerEvent frames[2][2] = {
        {{0, {700, 900}, PointerPhase::Move}, {1, {390, 175}, PointerPhase::Down}},
        {{0, {720, 920}, PointerPhase::Move}, {1, {390, 175}, PointerPhase::Up}},
    };
    // Finger 0 goes down once before timing and is never lifted, so the Move events in the loop
    // belong to a held finger.
    std::vector<PointerEvent> start{{0, {700, 900}, PointerPhase::Down}};
    events.Process(Screen, start);
    int frame = 0;
    std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        // Alternates the two event sets, so finger 1 presses and releases Fight on successive
        // frames while finger 0 shifts between two points.
        events.Process(Screen, frames[++frame % 2]);
        benchmark::DoNotOptimize(events.IsPointerOverUI(0));
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiEventSystemProcess)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DebugGuiFrame(benchmark::State& state) {
    DebugGui gui;
    // Both values live outside the loop because the widgets edit them by reference and the GUI is
    // described anew each frame.
    bool paused = false;
    float timeScale = 1.0f;
    for (auto _ : state) {
        // The pointer at (100, 100) is well away from the window at y 1600, so this measures an
        // idle GUI.
        gui.BeginFrame(Screen, 1.0f / 60.0f, {100, 100}, false);
        gui.Label({0, Screen.y - 48, Screen.x, 48}, 48, {1, 1, 1, 1}, "16.7 ms (60 fps)");
        if (gui.BeginWindow("Tuning", {20, 1600, 500, 400})) {
            gui.Checkbox("Paused", paused);
            gui.SliderFloat("Time scale", timeScale, 0.0f, 2.0f);
            gui.Button("Skip level");
        }
        // Called whether or not BeginWindow returned true; only the widgets depend on its result.
        gui.EndWindow();
        gui.EndFrame();
        benchmark::DoNotOptimize(gui.DrawList().Vertices.data());
    }
}
BENCHMARK(BM_DebugGuiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
