#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Application;

// What the frame loop needs from the machine: events and the frame's length.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    // Reads platform events (input, focus, pause, quit) into the application.
    virtual void PollEvents(Application& application) = 0;
    // Real seconds the coming frame stands for.
    virtual float NextFrameDelta() = 0;
    virtual bool IsHeadless() const = 0;
    // The screen in pixels (headless: the 720 × 1280 content size).
    virtual Vector2 ScreenSize() const = 0;
    // The part of the screen free of notches and system bars, pixels from the
    // bottom left; the whole screen unless the platform knows better.
    virtual UiRect SafeArea() const {
        Vector2 size = ScreenSize();
        return {0.0f, 0.0f, size.x, size.y};
    }
    // Shows the finished frame and paces to the target frame rate.
    virtual void EndFrame(Application& application) = 0;
};

}  // namespace Engine
