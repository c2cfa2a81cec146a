#include "app/Program.h"

#include <memory>
#include <stdexcept>

#include "engine/analytics/FileAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/UiOverlay.h"
#include "engine/ui/FontAtlas.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "engine/content/AssetDatabase.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"

namespace Volley {
namespace {

void SaveScreenshot(Engine::Application& application, const std::filesystem::path& file) {
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 720, 1280, "Volley", false});
    Engine::GlRenderBackend backend(device);
    Engine::Renderer renderer(backend);
    renderer.Render(application.GetScene());
    Engine::UiOverlay ui(Engine::FontAtlas::HasCurrent() ? &Engine::FontAtlas::Current() : nullptr);
    ui.Draw(renderer, 720.0f, 1280.0f, application.GetDebugGui());
    device.Finish();
    if (!device.SavePng(file.string())) {
        throw std::runtime_error(file.string() + ": cannot write the screenshot");
    }
}

}  // namespace

int RunGame(const ProgramOptions& options) {
    Engine::Random::Shared().Seed(options.Seed);
    std::unique_ptr<Engine::IPlatform> platform;
    Engine::WindowPlatform* window = nullptr;
    if (options.Headless) {
        platform = std::make_unique<Engine::HeadlessPlatform>();
    } else {
        auto windowed = std::make_unique<Engine::WindowPlatform>("Volley");
        window = windowed.get();
        platform = std::move(windowed);
    }
    Engine::Application application(std::move(platform));
    Engine::PreferenceStore preferences(options.Prefs);
    const Engine::Time& time = application.GetTime();
    Engine::FileAnalytics analytics(options.Analytics, [&time] { return time.UnscaledTime(); });

    // Loaded content outlives the scene objects that point at it.
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    RegisterGameContent(components, assets);
    Engine::AssetDatabase content(options.Content, components, assets);
    {
        GameScene game(application.GetScene(), content);
        game.Start();
        int64_t frames = options.Frames.value_or(-1);
        for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
            application.RunFrame();
            if (application.QuitRequested()) {
                break;
            }
        }
        if (!options.Screenshot.empty()) {
            if (window != nullptr) {
                if (!window->SaveScreenshot(application, options.Screenshot.string())) {
                    throw std::runtime_error(options.Screenshot.string() + ": cannot write the screenshot");
                }
            } else {
                SaveScreenshot(application, options.Screenshot);
            }
        }
    }
    // The services are gone; the scene's objects go with the application.
    application.GetScene().Clear();
    return 0;
}

}  // namespace Volley
