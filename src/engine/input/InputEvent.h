#pragma once
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"

namespace Engine {

// One change of the input devices, already in engine terms: positions in
// pixels with the origin at the bottom left. Sources (the platform's events, a
// script) produce them; Input applies them.
struct InputEvent {
    enum class Kind : std::uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseScroll,
        KeyDown,
        KeyUp,
    };

    Kind Type = Kind::MouseMove;
    // Finger events: the finger's id (see Touch::FingerId).
    int FingerId = 0;
    // Finger and mouse events except MouseScroll.
    Vector2 Position{0.0f};
    // MouseScroll: wheel steps, x to the right, y away from the user.
    Vector2 Scroll{0.0f};
    MouseButton Button = MouseButton::Left;
    KeyCode Key = KeyCode::Space;

    static InputEvent Finger(Kind type, int fingerId, Vector2 position) {
        InputEvent event;
        event.Type = type;
        event.FingerId = fingerId;
        event.Position = position;
        return event;
    }
    static InputEvent Mouse(Kind type, MouseButton button, Vector2 position) {
        InputEvent event;
        event.Type = type;
        event.Button = button;
        event.Position = position;
        return event;
    }
    static InputEvent Keyboard(Kind type, KeyCode key) {
        InputEvent event;
        event.Type = type;
        event.Key = key;
        return event;
    }
};

}  // namespace Engine
