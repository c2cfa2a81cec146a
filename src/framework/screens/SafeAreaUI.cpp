/*
 * Start puts the fitting off by one frame, then Fit turns the safe area's pixels into anchors,
 * which are fractions of the screen.
 */
#include "framework/screens/SafeAreaUI.h"

#include "engine/core/EngineContext.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Gantry {
namespace {

Engine::Routine FitNextFrame(SafeAreaUI& panel) {
    co_await Engine::NextFrame();
    panel.Fit();
}

}  // namespace

void SafeAreaUI::Start() {
    Engine::StartRoutine(*this, FitNextFrame(*this));
}

void SafeAreaUI::Fit() {
    const Engine::Screen& screen = GetContext().Get<Engine::Screen>();
    Engine::UiRect safe = screen.SafeArea();
    float x1 = safe.X + safe.Width;
    float y0 = safe.Y;
    float y1 = safe.Y + safe.Height;
    float w = screen.Width();
    float h = screen.Height();
    // On a screen 2000 high with a safe area from 100 to 1900, the panel spans 0.05 to 0.95; the
    // fillers take what lies above and below, so the three meet without gaps.
    ChangeRectTransformAnchors(GetComponent<Engine::RectTransform>(), {0.0f, y0 / h}, {x1 / w, y1 / h});
    ChangeRectTransformAnchors(_top, {0.0f, y1 / h}, {1.0f, 1.0f});
    ChangeRectTransformAnchors(_bottom, {0.0f, 0.0f}, {1.0f, y0 / h});
}

void SafeAreaUI::ChangeRectTransformAnchors(Engine::RectTransform* rect, const Engine::Vector2& min,
                                            const Engine::Vector2& max) {
    // Fillers are optional, and one that was not set is skipped here.
    if (rect != nullptr) {
        rect->SetAnchors(min, max);
    }
}

}  // namespace Gantry
