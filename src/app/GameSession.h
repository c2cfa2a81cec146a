#pragma once
// One run of the game: the application and its platform, the player's
// preferences and analytics files, the loaded content, the game scene, and
// the built-in player when it plays.
#include <cstdint>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/AutoplayPlayer.h"
#include "app/ProgramOptions.h"
#include "engine/analytics/FileAnalytics.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystemStart.h"
#include "engine/audio/WavRecorder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameScene.h"

namespace Engine {
class ContentPrefetch;
class FontAtlas;
class StartupTrace;
}  // namespace Engine

namespace Volley {

class GameStateMachine;

class GameSession final {
public:
    // Builds and starts the game scene; level lines of the player go to `out`.
    // `trace`, when given, marks the engine's services made, the content
    // loaded and the level built. `prefetch`, when given, has been reading the
    // content folder's files in the background; the start takes them from it
    // and is done with it when the constructor returns. `font`, when valid,
    // is the UI font being baked on a worker.
    GameSession(const ProgramOptions& options, std::unique_ptr<Engine::IPlatform> platform, std::ostream& out,
                Engine::StartupTrace* trace = nullptr, Engine::ContentPrefetch* prefetch = nullptr,
                std::future<std::unique_ptr<Engine::FontAtlas>> font = {});
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    // Runs one frame. False once the run is over: the window was closed, or
    // the asked number of levels has been decided and its result left, so
    // that a win is saved. Throws when an autoplayed level never ends.
    bool Step();

    Engine::Application& GetApplication() { return _application; }
    // The built-in player, when it plays.
    const AutoplayPlayer* Player() const { return _player ? &*_player : nullptr; }

    // Ten minutes of game time: no level of ours lasts that long.
    static constexpr int64_t MaxFramesPerLevel = 60 * 600;

private:
    void CountDecidedLevels();

    std::optional<int> _levels;
    Engine::ScriptedInputSource _script;
    // A window's audio system, started on a worker from the session's start;
    // it outlives the device opened on it.
    std::unique_ptr<Engine::AudioSystemStart> _audioStart;
    // The sound card in a window; headless, our own mixer, and only when its
    // output is written. Declared before the scene so that it outlives it.
    std::optional<Engine::AudioDevice> _audio;
    std::optional<Engine::WavRecorder> _audioOut;
    bool _openAudioAfterFirstFrame = false;
    Engine::Application _application;
    Engine::PreferenceStore _preferences;
    Engine::FileAnalytics _analytics;
    // Loaded content outlives the scene objects that point at it.
    Engine::ComponentRegistry _components;
    Engine::AssetRegistry _assets;
    std::optional<Engine::AssetDatabase> _content;
    std::optional<GameScene> _game;
    std::optional<AutoplayPlayer> _player;
    const GameStateMachine* _gameStateMachine = nullptr;
    bool _wasInResult = false;
    int _decidedLevels = 0;
};

}  // namespace Volley
