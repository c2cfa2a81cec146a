#include "app/Program.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

#include "engine/analytics/FileAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/UiOverlay.h"
#include "engine/ui/FontAtlas.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "app/AutoplayPlayer.h"
#include "app/DemoScene.h"
#include "engine/content/AssetDatabase.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/GameStateMachine.h"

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

// Counts the entries into the result state, for --levels. A run stops once
// the last level's win screen has been closed, so that a win is saved.
class DecidedLevelCounter {
public:
    explicit DecidedLevelCounter(const GameStateMachine& game) : _game(game) {}
    void Update() {
        const auto* machine = _game.StateMachine();
        const bool inResult = machine != nullptr && machine->CurrentKey() == GameStateMachine::State::Result;
        _count += inResult && !_wasInResult ? 1 : 0;
        _wasInResult = inResult;
    }
    int Count() const { return _count; }
    // The level's result has been shown and left: its progress is saved.
    bool Done(int levels) const { return _count >= levels && !_wasInResult; }

private:
    const GameStateMachine& _game;
    bool _wasInResult = false;
    int _count = 0;
};

// Ten minutes of game time: no level of ours lasts that long.
constexpr int64_t MaxFramesPerLevel = 60 * 600;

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
    Engine::ScriptedInputSource script;
    if (options.Autoplay) {
        if (window != nullptr) {
            window->SetScript(&script);
        } else {
            static_cast<Engine::HeadlessPlatform&>(*platform).SetScript(&script);
        }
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
        BuildViewCamera(application.GetScene());
        game.Start();
        std::optional<AutoplayPlayer> player;
        if (options.Autoplay) {
            player.emplace(game.GetContainer(), game.FightStarter(), script, time, options.Seed, std::cout);
        }
        DecidedLevelCounter decided(game.GetContainer().Resolve<GameStateMachine>());
        int64_t frames = options.Frames.value_or(-1);
        for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
            if (player) {
                player->Update();
                if (player->FramesInLevel() > MaxFramesPerLevel) {
                    throw std::runtime_error("the autoplayed level " + std::to_string(player->DecidedLevels() + 1) +
                                             " was not decided after " + std::to_string(MaxFramesPerLevel) + " frames");
                }
            }
            if (options.Levels && decided.Done(*options.Levels)) {
                break;
            }
            application.RunFrame();
            decided.Update();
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
