#include "framework/screens/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/Screen.h"

namespace Gantry {

void FPSDisplay::Update() { _frameTime += (Engine::Time::Current().UnscaledDelta() - _frameTime) * 0.1f; }

std::string FPSDisplay::LabelText() const {
    // "{0:0.0} ms ({1:0.} fps)": half away from zero, as invariant formatting rounds.
    double milliseconds = std::round(static_cast<double>(_frameTime) * 1000.0 * 10.0) / 10.0;
    double fps = std::round(1.0 / static_cast<double>(_frameTime));
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", milliseconds, fps);
    return text;
}

void FPSDisplay::LateUpdate() {
    if (!Engine::DebugGui::HasCurrent() || !Engine::DebugGui::Current().InFrame()) {
        return;
    }
    const Engine::Screen& screen = Engine::Screen::Current();
    int w = static_cast<int>(screen.Width());
    int h = LabelHeight(static_cast<int>(screen.Height()));
    // Top-left corner: the rectangle (0, 0, W, h) counted from the top.
    Engine::UiRect rect{0.0f, screen.Height() - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)};
    Engine::DebugGui::Current().Label(rect, static_cast<float>(h), _color, LabelText());
}

}  // namespace Gantry
