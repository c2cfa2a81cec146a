/*
 * Objects are created straight in a scene, without content files: a canvas with a fixed screen
 * size first, then elements parented to it or to each other. The layout handed in is applied to
 * each element's RectTransform, so a test can compare the resulting rectangles with numbers worked
 * out by hand. Pointer input is simulated by building events and passing them to an EventSystem
 * one frame at a time.
 */
#pragma once
// Builds small UI trees for the ui tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Testing {

// Tests fill this by position, and all fields have the same type, so reordering them would still
// compile but change every layout. With equal anchors SizeDelta is the size itself; with stretched
// ones it is added to the span, so -40 leaves 20 units on each side of a centred pivot.
struct Layout {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 SizeDelta{100.0f, 100.0f};
    Vector2 AnchoredPosition{0.0f, 0.0f};
};

inline const Vector2 Portrait720{720.0f, 1280.0f};
inline const Vector2 Portrait1080{1080.0f, 2400.0f};

inline Canvas& AddCanvas(Scene& scene, const Vector2& screen = Portrait720,
                         const std::string& name = "Canvas") {
    auto& canvas = scene.CreateGameObject(name).AddComponent<Canvas>();
    canvas.SetScreenSize(screen);
    return canvas;
}

// An element under `parent` with the layout applied, anchored position last.
inline GameObject& AddElement(Scene& scene, Component& parent, const std::string& name,
                              const Layout& layout = {}) {
    auto& object = scene.CreateGameObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(layout.AnchorMin, layout.AnchorMax);
    rect.SetPivot(layout.Pivot);
    rect.SetSizeDelta(layout.SizeDelta);
    rect.SetAnchoredPosition(layout.AnchoredPosition);
    return object;
}

// Called with an explicit component type, this overload returns the added component instead of its
// object. The RectTransform is already laid out when T is added.
template <class T>
T& AddElement(Scene& scene, Component& parent, const std::string& name, const Layout& layout = {}) {
    return AddElement(scene, parent, name, layout).AddComponent<T>();
}

// One frame of pointer events on a 720 x 1280 screen.
inline void Frame(EventSystem& events, std::initializer_list<PointerEvent> list = {}) {
    std::vector<PointerEvent> frame(list);
    events.Process(Portrait720, frame);
}

inline PointerEvent Down(Vector2 position, int id = 0) {
    return {id, position, PointerPhase::Down};
}
inline PointerEvent Move(Vector2 position, int id = 0) {
    return {id, position, PointerPhase::Move};
}
inline PointerEvent Up(Vector2 position, int id = 0) {
    return {id, position, PointerPhase::Up};
}

// The checks are not fatal, so one call can report several wrong sides. Failures point at these
// lines, so callers that loop over cases add a SCOPED_TRACE.
inline void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

}  // namespace Engine::Testing
