#pragma once
// Feeds Input from the platform's events. The application polls the events
// itself (it also needs quit, focus and window events) and hands each one to
// Handle after Input::BeginFrame.
//
// Touch screens deliver every finger twice: as a finger event and as a
// synthetic mouse event. Only the finger is read; mouse events made from
// touches are dropped, and so are finger events made from the mouse. With
// MouseActsAsFinger the left mouse button is reported as a finger as well, so
// a desktop window plays through the same touch path as a phone.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace Engine {

class SdlInputSource {
public:
    // Reads the number of touch devices the platform knows right now.
    explicit SdlInputSource(Input& input);

    // In pixels; finger positions are scaled to it and y is flipped against
    // the height. Window events that resize the window update it on their own.
    void SetWindowSize(int width, int height);
    Vector2 WindowSize() const { return _windowSize; }

    void SetMouseActsAsFinger(bool enabled);
    bool MouseActsAsFinger() const { return _mouseActsAsFinger; }

    // Applies one event. False when the event is no input, or a synthetic
    // duplicate that was dropped.
    bool Handle(const SDL_Event& event);

private:
    struct FingerSlot {
        bool Used = false;
        std::int64_t Device = 0;
        std::int64_t Finger = 0;
    };

    // Small finger ids, lowest free first, as phones number their fingers.
    int AcquireFingerId(std::int64_t device, std::int64_t finger);
    int FindFingerId(std::int64_t device, std::int64_t finger) const;
    void ReleaseFingerId(int id);

    bool HandleFinger(const SDL_Event& event);
    bool HandleMouse(const SDL_Event& event);
    bool HandleKey(const SDL_Event& event);
    Vector2 FromWindow(float x, float y) const;

    Input& _input;
    Vector2 _windowSize{0.0f};
    bool _mouseActsAsFinger = false;
    std::array<FingerSlot, Input::MaxTouches> _fingers{};
};

}  // namespace Engine
