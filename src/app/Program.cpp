#include "app/Program.h"

#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameSession.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/StartupTrace.h"
#include "engine/app/UiOverlay.h"
#include "engine/app/VideoSystemStart.h"
#include "engine/app/WindowPlatform.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/core/CheckDataFilePath.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontAtlas.h"

namespace Volley {
namespace {

void SaveScreenshot(Engine::Application& application, const std::filesystem::path& file) {
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "Volley", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    renderer.Render(application.GetScene());
    Engine::UiOverlay ui(application.Context().Find<Engine::FontAtlas>());
    ui.Draw(renderer, 720.0f, 1280.0f, application.GetDebugGui());
    device.Finish();
    if (!device.SavePng(file.string())) {
        throw std::runtime_error(file.string() + ": cannot write the screenshot");
    }
}

constexpr const char* HeadlessHint = "run with --headless (add --autoplay to watch the built-in player)";

bool HasEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display SDL falls back to a driver that shows nothing, and the
// game would run unseen for ever; say so instead.
void CheckDisplay() {
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
        throw std::runtime_error(std::string("no display found; ") + HeadlessHint);
    }
}

std::unique_ptr<Engine::VideoSystemStart> StartVideo() {
    CheckDisplay();
    try {
        return std::make_unique<Engine::VideoSystemStart>();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(error.what()) + "; " + HeadlessHint);
    }
}

std::unique_ptr<Engine::WindowPlatform> OpenWindow(Engine::StartupTrace& trace) {
    CheckDisplay();
    try {
        return std::make_unique<Engine::WindowPlatform>("Volley", &trace);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(error.what()) + "; " + HeadlessHint);
    }
}

}  // namespace

int RunGame(const ProgramOptions& options) {
    Engine::StartupTrace trace = Engine::StartupTrace::FromEnvironment();
    trace.Mark("main");
    // Refused before anything is shown or written.
    Engine::CheckDataFilePath(options.Prefs);
    Engine::CheckDataFilePath(options.Analytics);
    // Video starts before any worker thread does (see VideoSystemStart), and
    // outlives the window.
    std::unique_ptr<Engine::VideoSystemStart> video = options.Headless ? nullptr : StartVideo();
    // The content's files are read and parsed, and the UI font is baked, on
    // workers while the window opens.
    auto prefetch = std::make_unique<Engine::ContentPrefetch>(options.Content);
    auto font = std::async(std::launch::async, [] { return std::make_unique<Engine::FontAtlas>(); });
    std::unique_ptr<Engine::IPlatform> platform;
    Engine::WindowPlatform* window = nullptr;
    if (options.Headless) {
        platform = std::make_unique<Engine::HeadlessPlatform>();
    } else {
        auto windowed = OpenWindow(trace);
        window = windowed.get();
        platform = std::move(windowed);
    }
    GameSession session(options, std::move(platform), std::cout, &trace, prefetch.get(), std::move(font));
    prefetch.reset();
    // A window keeps drawing the loader while a level's navigation mesh is
    // carved; headless frames wait for it (the game plays the same either way).
    session.GetApplication().SetHoldWhileBuilding(window != nullptr);
    int64_t frames = options.Frames.value_or(-1);
    for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
        if (!session.Step()) {
            break;
        }
    }
    if (!options.Screenshot.empty()) {
        if (window != nullptr) {
            if (!window->SaveScreenshot(session.GetApplication(), options.Screenshot.string())) {
                throw std::runtime_error(options.Screenshot.string() + ": cannot write the screenshot");
            }
        } else {
            SaveScreenshot(session.GetApplication(), options.Screenshot);
        }
    }
    return 0;
}

}  // namespace Volley
