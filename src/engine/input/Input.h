#pragma once
// Input: the state of touches, mouse and keyboard for the current frame.
// Sources feed it at the start of each frame, before anything reads it:
//
//     input.BeginFrame();
//     ... input.ApplyEvent(event) for each event of the frame ...
//
// "Down" and "Up" queries are true only in the frame of the change. A touch
// reports Began in its first frame and Ended or Canceled in its last; in the
// frames between it is Moved when it moved since the previous frame, otherwise
// Stationary. A touch that begins and lifts within one frame reports Began in
// that frame and Ended in the next, so no phase goes unseen. Touches are listed
// in the order they began. Positions are pixels, origin bottom left.
#include <array>
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

namespace Engine {

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Fingers beyond this are ignored until one lifts.
    static constexpr int MaxTouches = 10;

    // Ends the previous frame's changes: lifted touches go, held ones become
    // Stationary, Down/Up flags and the scroll clear.
    void BeginFrame();
    void ApplyEvent(const InputEvent& event);

    int TouchCount() const { return _touchCount; }
    // index in 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    // Whether the device reports fingers (or the mouse stands in for one).
    bool TouchSupported() const { return _touchSupported; }
    void SetTouchSupported(bool supported) { _touchSupported = supported; }

    Vector2 MousePosition() const { return _mousePosition; }
    // Wheel steps this frame.
    Vector2 MouseScrollDelta() const { return _scroll; }
    bool GetMouseButton(MouseButton button) const { return Test(_mouse.Held, button); }
    bool GetMouseButtonDown(MouseButton button) const { return Test(_mouse.Down, button); }
    bool GetMouseButtonUp(MouseButton button) const { return Test(_mouse.Up, button); }

    bool GetKey(KeyCode key) const { return Test(_keys.Held, key); }
    bool GetKeyDown(KeyCode key) const { return Test(_keys.Down, key); }
    bool GetKeyUp(KeyCode key) const { return Test(_keys.Up, key); }
    // Any key or mouse button held, or any finger down.
    bool AnyKey() const;
    // Any key or mouse button pressed, or any touch begun, this frame.
    bool AnyKeyDown() const;

private:
    struct TouchState {
        Touch Value;
        Vector2 FramePosition;    // where the frame started, for the delta
        bool EndPending = false;  // lifted in its Began frame
        TouchPhase PendingPhase = TouchPhase::Ended;
    };

    template <class Table, class Key>
    static bool Test(const Table& table, Key key) {
        auto index = static_cast<std::size_t>(key);
        return index < table.size() && table[index];
    }

    TouchState* FindActive(int fingerId);
    void FingerDown(int fingerId, Vector2 position);
    void FingerMove(int fingerId, Vector2 position);
    void FingerLift(int fingerId, Vector2 position, TouchPhase phase);
    // Held, down-this-frame and up-this-frame flags of one kind of button.
    template <std::size_t N>
    struct Buttons {
        std::array<bool, N> Held{};
        std::array<bool, N> Down{};
        std::array<bool, N> Up{};
        void Set(std::size_t index, bool pressed);
        void ClearFrame();
        bool AnyHeld() const;
        bool AnyDown() const;
    };

    std::array<TouchState, MaxTouches> _touches{};
    int _touchCount = 0;
    bool _touchSupported = false;

    Vector2 _mousePosition{0.0f};
    Vector2 _scroll{0.0f};
    Buttons<static_cast<std::size_t>(MouseButton::Count)> _mouse;
    Buttons<static_cast<std::size_t>(KeyCode::Count)> _keys;
};

}  // namespace Engine
