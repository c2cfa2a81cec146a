/*
 * Smooths the real frame time in Update and draws it in LateUpdate, but only while a debug GUI
 * exists and is in a frame.
 */
#include "framework/screens/FPSDisplay.h"

#include "engine/core/EngineContext.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/Screen.h"

namespace Gantry {

void FPSDisplay::Update() {
    // Each frame moves the average a tenth of the way to the newest time: 0.020 s followed by a
    // 0.030 s frame gives 0.021 s. It climbs from 0 over the first frames.
    _frameTime += (GetContext().Get<Engine::Time>().UnscaledDelta() - _frameTime) * 0.1f;
}

std::string FPSDisplay::LabelText() const {
    // "{0:0.0} ms ({1:0.} fps)" of the float values.
    std::string text = Engine::NumberText::Fixed(_frameTime * 1000.0f, 1, 1);
    text += " ms (";
    text += Engine::NumberText::Fixed(1.0f / _frameTime, 0, 0);
    text += " fps)";
    return text;
}

void FPSDisplay::LateUpdate() {
    Engine::DebugGui* gui = GetContext().Find<Engine::DebugGui>();
    if (gui == nullptr || !gui->InFrame()) {
        return;
    }
    const Engine::Screen& screen = GetContext().Get<Engine::Screen>();
    int w = static_cast<int>(screen.Width());
    // Whole pixels: a height of 1080 gives 21, so the rectangle's lower edge lies at 1059.
    int h = LabelHeight(static_cast<int>(screen.Height()));
    // Top-left corner: the rectangle (0, 0, W, h) counted from the top.
    Engine::UiRect rect{0.0f, screen.Height() - static_cast<float>(h), static_cast<float>(w),
                        static_cast<float>(h)};
    gui->Label(rect, static_cast<float>(h), _color, LabelText());
}

}  // namespace Gantry
