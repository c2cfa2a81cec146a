#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <optional>

namespace Engine {

namespace {

// The mouse finger lives in the pool under the id SDL gives mouse-made
// fingers; real events from that device are dropped, so it cannot clash.
constexpr std::int64_t MouseDevice = static_cast<std::int64_t>(SDL_MOUSE_TOUCHID);
// One fixed id is enough, as the mouse makes at most one finger at a time.
constexpr std::int64_t MouseFinger = 0;

// Buttons without a counterpart, such as the side buttons, give nullopt and the caller drops the
// event.
std::optional<MouseButton> ToMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Letters and digits are mapped by offset, so A to Z and Alpha0 to Alpha9 must each stay
// contiguous and in order in KeyCode. SDLK_c lies 2 after SDLK_a and so gives KeyCode::C.
std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Only a starting value: a real finger event or SetMouseActsAsFinger(true) can still turn it on
// later.
SdlInputSource::SdlInputSource(Input& input) : _input(input) {
    _input.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
}

void SdlInputSource::SetWindowSize(int width, int height) {
    _windowSize = Vector2{static_cast<float>(width), static_cast<float>(height)};
}

// Turning this off leaves touch support as it is. A mouse finger already down still moves and
// lifts, because only the press checks the setting.
void SdlInputSource::SetMouseActsAsFinger(bool enabled) {
    _mouseActsAsFinger = enabled;
    if (enabled) {
        _input.SetTouchSupported(true);
    }
}

bool SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event);
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return HandleMouse(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event);
        case SDL_WINDOWEVENT:
            // The new size is noted, yet the event is reported as not taken, like other window
            // events.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(event.window.data1, event.window.data2);
            }
            return false;
        default:
            return false;
    }
}

// In a 1080 by 1920 window, a finger at (0.5, 0.25) lands on pixel (540, 1440), since y is flipped
// to a bottom left origin.
bool SdlInputSource::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // SDL made this finger from the mouse, which HandleMouse already covers; taking it too would
    // count one press twice.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return false;
    }
    _input.SetTouchSupported(true);
    // Finger coordinates are 0..1 across the window, origin top left.
    Vector2 position{finger.x * _windowSize.x, (1.0f - finger.y) * _windowSize.y};
    using Kind = InputEvent::Kind;
    if (event.type == SDL_FINGERDOWN) {
        int id = AcquireFingerId(finger.touchId, finger.fingerId);
        if (id >= 0) {
            _input.ApplyEvent(InputEvent::Finger(Kind::FingerDown, id, position));
        }
        return id >= 0;
    }
    int id = FindFingerId(finger.touchId, finger.fingerId);
    if (id < 0) {
        return false;  // a finger that went down before we listened, or beyond the limit
    }
    bool lifted = event.type == SDL_FINGERUP;
    _input.ApplyEvent(InputEvent::Finger(lifted ? Kind::FingerUp : Kind::FingerMove, id, position));
    // Freed only after the event has used the id. A new finger may get the same id within this
    // frame, which works because Input skips lifted touches when it looks one up.
    if (lifted) {
        ReleaseFingerId(id);
    }
    return true;
}

bool SdlInputSource::HandleMouse(const SDL_Event& event) {
    using Kind = InputEvent::Kind;
    if (event.type == SDL_MOUSEWHEEL) {
        // Mouse events that SDL makes from touches are dropped here and below, since the finger
        // events already report them.
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        // SDL reverses the sign of the wheel values under natural scrolling; this turns them back.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputEvent scroll;
        scroll.Type = Kind::MouseScroll;
        scroll.Scroll = Vector2{event.wheel.preciseX, event.wheel.preciseY} * flip;
        _input.ApplyEvent(scroll);
        return true;
    }
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        Vector2 position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        // The button is only a filler, as Input reads nothing but the position from a MouseMove.
        _input.ApplyEvent(InputEvent::Mouse(Kind::MouseMove, MouseButton::Left, position));
        // A slot exists only while the mouse finger is down, so plain hovering moves no touch.
        int id = FindFingerId(MouseDevice, MouseFinger);
        if (id >= 0) {
            _input.ApplyEvent(InputEvent::Finger(Kind::FingerMove, id, position));
        }
        return true;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID) {
        return false;
    }
    std::optional<MouseButton> mapped = ToMouseButton(button.button);
    if (!mapped) {
        return false;
    }
    Vector2 position = FromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    _input.ApplyEvent(InputEvent::Mouse(down ? Kind::MouseDown : Kind::MouseUp, *mapped, position));
    if (*mapped == MouseButton::Left) {
        int id = FindFingerId(MouseDevice, MouseFinger);
        // The id < 0 test keeps a repeated left press from starting a second finger, while the
        // release below needs only a slot to be in use.
        if (down && id < 0 && _mouseActsAsFinger) {
            id = AcquireFingerId(MouseDevice, MouseFinger);
            if (id >= 0) {
                _input.ApplyEvent(InputEvent::Finger(Kind::FingerDown, id, position));
            }
        } else if (!down && id >= 0) {
            _input.ApplyEvent(InputEvent::Finger(Kind::FingerUp, id, position));
            ReleaseFingerId(id);
        }
    }
    return true;
}

bool SdlInputSource::HandleKey(const SDL_Event& event) {
    // Repeats count as taken even for keys that have no KeyCode.
    if (event.key.repeat != 0) {
        return true;  // held keys are state already
    }
    std::optional<KeyCode> key = ToKeyCode(event.key.keysym.sym);
    if (!key) {
        return false;
    }
    bool down = event.type == SDL_KEYDOWN;
    _input.ApplyEvent(InputEvent::Keyboard(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, *key));
    return true;
}

// SDL measures y down from the top: with a window height of 1920, y 100 becomes 1820.
Vector2 SdlInputSource::FromWindow(float x, float y) const {
    return Vector2{x, _windowSize.y - y};
}

// Gives the lowest free slot, or the one this finger already holds, so a repeated down keeps its
// id. Returns -1 when every slot is in use, and callers then apply no finger event.
int SdlInputSource::AcquireFingerId(std::int64_t device, std::int64_t finger) {
    if (int known = FindFingerId(device, finger); known >= 0) {
        return known;
    }
    for (int i = 0; i < static_cast<int>(_fingers.size()); ++i) {
        if (!_fingers[i].Used) {
            _fingers[i] = FingerSlot{true, device, finger};
            return i;
        }
    }
    return -1;
}

// Finger ids are unique only within a device, so both must match. Used is tested as well because a
// released slot keeps its old device and finger values.
int SdlInputSource::FindFingerId(std::int64_t device, std::int64_t finger) const {
    for (int i = 0; i < static_cast<int>(_fingers.size()); ++i) {
        const FingerSlot& slot = _fingers[i];
        if (slot.Used && slot.Device == device && slot.Finger == finger) {
            return i;
        }
    }
    return -1;
}

// Indexes without a check, so id must come from a successful find or acquire.
void SdlInputSource::ReleaseFingerId(int id) {
    _fingers[id].Used = false;
}

}  // namespace Engine
