/*
 * Sets up a run of the game and advances it frame by frame. The constructor provides the
 * preferences and analytics to the application, loads the content, starts the scene and, for
 * autoplay, adds a player that acts through a scripted input source. Step lets that player act,
 * runs the frame, records its sound if asked, and then looks at the state machine to count decided
 * levels. The scene is built on the content and the player on the scene, so they are made in that
 * order and torn down in reverse.
 */
#include "app/GameSession.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/app/HeadlessPlatform.h"
#include "engine/app/StartupTrace.h"
#include "engine/app/WindowPlatform.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentPrefetch.h"
#include "engine/core/Random.h"
#include "flow/GameContent.h"
#include "flow/GameStateMachine.h"

namespace Volley {
namespace {

// Hands the script to whichever of the two known platforms this is; any other passes through
// unchanged. The script is null when the built-in player is off.
std::unique_ptr<Engine::IPlatform> WithScript(std::unique_ptr<Engine::IPlatform> platform,
                                              Engine::ScriptedInputSource* script) {
    if (auto* headless = dynamic_cast<Engine::HeadlessPlatform*>(platform.get())) {
        headless->SetScript(script);
    } else if (auto* window = dynamic_cast<Engine::WindowPlatform*>(platform.get())) {
        window->SetScript(script);
    }
    return platform;
}

Engine::AudioDevice::Options OfflineAudio() {
    Engine::AudioDevice::Options audio;
    audio.Offline = true;
    return audio;
}

}  // namespace

GameSession::GameSession(const ProgramOptions& options, std::unique_ptr<Engine::IPlatform> platform,
                         std::ostream& out, Engine::StartupTrace* trace, Engine::ContentPrefetch* prefetch,
                         std::future<std::unique_ptr<Engine::FontAtlas>> font)
    : _levels(options.Levels),
      _audioStart(options.Headless ? nullptr : std::make_unique<Engine::AudioSystemStart>()),
      _application(WithScript(std::move(platform), options.Autoplay ? &_script : nullptr), std::move(font)),
      _preferences(options.Prefs),
      _analytics(options.Analytics, [this] { return _application.GetTime().UnscaledTime(); }) {
    if (trace != nullptr) {
        trace->Mark("engine ready");
    }
    // Done before the scene is built, so that the preferences and analytics are in the context
    // when the game starts.
    _application.Context().Provide(_preferences, _analytics);
    Engine::Random::Shared().Seed(options.Seed);
    // A window opens its sound card after its first frame, once the audio
    // system has started on its worker: no frame waits for the platform's
    // audio, which takes long where there is no sound card.
    _openAudioAfterFirstFrame = !options.Headless;
    if (options.Headless && !options.AudioOut.empty()) {
        _audio.emplace(OfflineAudio());
        _application.Context().Set(&*_audio);
        _audioOut.emplace(options.AudioOut, *_audio);
    }
    RegisterGameContent(_components, _assets);
    // The error code tells a missing folder, or a path that is no folder, from one that cannot be
    // read, for which the system's reason is added.
    std::error_code unreadable;
    if (!std::filesystem::is_directory(options.Content, unreadable)) {
        throw Engine::ContentError(options.Content.string(), "",
                                   unreadable && unreadable != std::errc::no_such_file_or_directory
                                       ? "cannot be read: " + unreadable.message()
                                       : "not a content folder");
    }
    _content.emplace(options.Content, _components, _assets);
    // Files read ahead from another folder must not stand in for this one's.
    if (prefetch != nullptr && prefetch->Root() == options.Content) {
        _content->UsePrefetch(prefetch);
    }
    if (trace != nullptr) {
        trace->Mark("content loaded");
    }
    _game.emplace(_application.GetScene(), *_content);
    _game->Start();
    // Whatever loads later reads its file itself.
    _content->UsePrefetch(nullptr);
    if (trace != nullptr) {
        trace->Mark("level built");
    }
    _gameStateMachine = &_game->GetContainer().Resolve<GameStateMachine>();
    if (options.Autoplay) {
        _player.emplace(_game->GetContainer(), _game->FightStarter(), _script, _application.GetTime(),
                        options.Seed, out, options.AutoplayStrikes.value_or(AutoplayPlayer::MaxStrikes));
        _player->PrintStateHashes(options.StateHash);
    }
}

// The player was built on the scene's container, so it goes first.
GameSession::~GameSession() {
    _player.reset();
    _game.reset();
    // The services are gone; the scene's objects go with the application.
    _application.GetScene().Clear();
}

bool GameSession::Step() {
    // The player acts before the frame runs, so its scripted input is there for that same frame.
    if (_player) {
        _player->Update();
        if (_player->FramesInLevel() > MaxFramesPerLevel) {
            throw std::runtime_error("the autoplayed level " + std::to_string(_decidedLevels + 1) +
                                     " was not decided after " + std::to_string(MaxFramesPerLevel) +
                                     " frames");
        }
    }
    _application.RunFrame();
    if (_audioOut) {
        _audioOut->RecordFrame();
    }
    if (_openAudioAfterFirstFrame && _audioStart->Ready()) {
        _openAudioAfterFirstFrame = false;
        _audio.emplace();
        _application.Context().Set(&*_audio);
    }
    CountDecidedLevels();
    // Without a level limit this stays false and the run lasts until a quit request. With one,
    // leaving the result state ends it.
    const bool levelsDone = _levels && _decidedLevels >= *_levels && !_wasInResult;
    return !levelsDone && !_application.QuitRequested();
}

// Counts entries into the result state, not frames spent there: a result shown for 90 frames adds
// one. A state machine that does not exist yet counts as not in the result.
void GameSession::CountDecidedLevels() {
    const auto* machine = _gameStateMachine->StateMachine();
    const bool inResult = machine != nullptr && machine->CurrentKey() == GameStateMachine::State::Result;
    _decidedLevels += inResult && !_wasInResult ? 1 : 0;
    _wasInResult = inResult;
}

}  // namespace Volley
