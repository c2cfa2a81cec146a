#pragma once
// The screen the UI is laid out on: its size in pixels and its safe area
// (the part not covered by notches or system bars; the whole screen on a
// desktop). The application refreshes it every frame.
#include "engine/ui/UiRect.h"

namespace Engine {

class Screen {
public:
    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    const Vector2& Size() const { return _size; }
    // Pixels, origin bottom left.
    const UiRect& SafeArea() const { return _safeArea; }

    void Set(const Vector2& size, const UiRect& safeArea) {
        _size = size;
        _safeArea = safeArea;
    }

private:
    Vector2 _size{720.0f, 1280.0f};
    UiRect _safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
};

}  // namespace Engine
