/*
 * Runs the program in a real window: it opens the device, feeds SDL events to the application, and
 * draws, presents and paces each frame. The backend is built on the device and the renderer on the
 * backend, so they are torn down in reverse. The input source and the UI overlay are made at first
 * use, because they need the application. NextFrameDelta stores the frame's start in _lastFrame
 * and EndFrame sleeps relative to it, so the delta must be taken before the frame is ended.
 */
#include "engine/app/WindowPlatform.h"

#include "engine/input/ScriptedInputSource.h"

#include <SDL2/SDL.h>

#include <thread>

#include "engine/app/Application.h"
#include "engine/app/StartupTrace.h"
#include "engine/app/UiOverlay.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

WindowPlatform::WindowPlatform(const char* title, StartupTrace* trace) : _trace(trace) {
    _device = std::make_unique<GraphicsDevice>(
        GraphicsDevice::Options{GraphicsDevice::Mode::Window, 720, 1280, title, true});
    Mark("window open");
    // The window shows a frame of plain sky at once: building the GPU
    // programs, loading the content, building the level and the first real
    // frame (whose shaders the software renderer compiles as it draws) take
    // longer than opening it.
    const Color sky = RenderSettings{}.SkyHorizon;
    _device->PresentClear(sky.R, sky.G, sky.B);
    Mark("first present");
    _backend = std::make_unique<GlRenderBackend>(*_device);
    _renderer = std::make_unique<Renderer>(*_backend);
    Mark("renderer ready");
}

void WindowPlatform::Mark(const char* name) {
    if (_trace != nullptr) {
        _trace->Mark(name);
    }
}

// Pixels of the drawable, asked anew at each call so that it follows a resized window. On
// high-density screens this can exceed the window size that SDL reports in PollEvents.
Vector2 WindowPlatform::ScreenSize() const {
    PixelSize size = _device->DrawableSize();
    return {static_cast<float>(size.Width), static_cast<float>(size.Height)};
}

WindowPlatform::~WindowPlatform() {
    // GL objects go while the context is still current.
    _ui.reset();
    // The renderer was made from the backend and the backend from the device, so each goes before
    // what it was made from.
    _renderer.reset();
    _backend.reset();
    _device.reset();
}

void WindowPlatform::PollEvents(Application& application) {
    // Made once, so it stays bound to the input of the first application passed in.
    if (!_input) {
        _input = std::make_unique<SdlInputSource>(application.GetInput());
        _input->SetMouseActsAsFinger(true);
        int width = 0;
        int height = 0;
        // Window coordinates rather than drawable pixels, since SDL reports mouse positions in
        // them.
        SDL_GetWindowSize(static_cast<SDL_Window*>(_device->NativeWindow()), &width, &height);
        _input->SetWindowSize(width, height);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                application.RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                application.Streams().SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                application.Streams().SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    // Focus and pause are set separately: a window that loses focus without being
                    // minimised is unfocused but not paused.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        application.Streams().SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        application.Streams().SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        application.Streams().SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        application.Streams().SetPaused(false);
                        break;
                    default:
                        break;
                }
                // Window events reach the input source as well, after the streams were told; quit
                // and background events do not.
                _input->Handle(event);
                break;
            default:
                _input->Handle(event);
                break;
        }
    }
    // Stepped once the queue is empty, so the script's input comes after this frame's device
    // events.
    if (_script != nullptr) {
        _script->Step(application.GetInput());
    }
}

float WindowPlatform::NextFrameDelta() {
    auto now = std::chrono::steady_clock::now();
    // There is no earlier frame to measure from, and the clock's distance from a default time
    // point would be huge, so the first delta is a nominal 1/60 s.
    if (_firstFrame) {
        _firstFrame = false;
        _lastFrame = now;
        return 1.0f / 60.0f;
    }
    float delta = std::chrono::duration<float>(now - _lastFrame).count();
    _lastFrame = now;
    return delta;
}

void WindowPlatform::Draw(Application& application) {
    _renderer->Render(application.GetScene());
    // The font is looked up only here, at the first draw; one added to the context later would not
    // be picked up.
    if (!_ui) {
        _ui = std::make_unique<UiOverlay>(application.Context().Find<FontAtlas>());
    }
    Vector2 screen = ScreenSize();
    _ui->Draw(*_renderer, screen.x, screen.y, application.GetDebugGui());
}

// Called after Present, so the marks time frames already handed to the screen. Each is written at
// most once; if the game's frame count is above 0 at the first call, both are written together.
void WindowPlatform::MarkFirstFrames(Application& application) {
    if (_trace == nullptr || _realFrameShown) {
        return;
    }
    if (!_firstFrameShown) {
        _firstFrameShown = true;
        Mark("first frame");
    }
    // A frame that held for the level's build showed the scene standing still.
    if (application.GetTime().FrameCount() > 0) {
        _realFrameShown = true;
        Mark("first real frame");
    }
}

// Draws afresh and does not present: GL leaves the back buffer's contents undefined after a swap.
bool WindowPlatform::SaveScreenshot(Application& application, const std::string& path) {
    Draw(application);
    _device->Finish();
    return _device->SavePng(path);
}

void WindowPlatform::EndFrame(Application& application) {
    Draw(application);
    _renderer->Present();
    MarkFirstFrames(application);
    int target = application.GetTime().TargetFrameRate();
    if (target > 0) {
        // Measured from the frame's start, so work counts towards the frame. At a target of 60 the
        // frame ends 16.7 ms after _lastFrame: after 10 ms of work it sleeps about 6.7 ms, and a
        // late frame does not sleep. A target of 0 or less turns pacing off.
        auto frameEnd = _lastFrame + std::chrono::duration<double>(1.0 / target);
        std::this_thread::sleep_until(frameEnd);
    }
}

}  // namespace Engine
