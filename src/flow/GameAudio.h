#pragma once
// The game's sound: renders the sound library's recipes into clips when the
// game starts, binds the two stored settings to the audio service's channels,
// and plays the cues of what happens: the launch and the flight of the
// missile, every explosion, the armies' gunfire and tank shots, helicopter
// rotors, button clicks, the result's stinger, and the music of the fight.
// Slow motion lowers the pitch of every sound with the time scale.
//
// It watches the game rather than being called by it: once a frame it reads
// the strike controller's state, the missile, the game flow's state and the
// shooting weapons of the fight, and it follows the explosion stream. Its
// own random source picks shot volumes, so sound never changes the game's
// random sequence.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/IInstaller.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "strike/MovementControll.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class SoundRecipe;
}  // namespace Engine

namespace Gantry {
class AudioService;
}

namespace Volley {

class CameraService;
class ExplosionService;
class GameStateMachine;
class GameStorage;
class Level;
class LevelBuilder;
class LevelResultService;
class MissileService;
class SoundLibrary;
class TankTurret;
class VehicleRotorPresenter;
class Weapon;
struct ExplosionData;

class GameAudio final : public Engine::Component,
                        public Engine::IInstaller,
                        public Engine::IInjectable,
                        public Engine::IInitializable {
public:
    struct Sources {
        Gantry::AudioService& Service;
        Engine::AudioSource& Music;
        Engine::AudioSource& Sound;
        Engine::AudioSource& Whoosh;
        Engine::AudioSource& Rotor;
    };

    GameAudio();
    ~GameAudio() override;

    // The audio objects of the scene, and the canvas whose buttons click.
    void SetReferences(const Sources& sources, Engine::GameObject& canvas);

    // Binds itself, eager, after the game's services.
    void InstallBindings(Engine::Container& container) override;
    void Inject(Engine::Container& container) override;
    // Binds the settings (the stored values are loaded by then) and starts
    // following the game.
    void Initialize() override;

    // A mixer for the audio service while no audio device exists.
    Engine::AudioMixer& DetachedMixer() { return _detachedMixer; }

    // Clips are rendered one recipe a frame from the first frame that has an
    // audio device, launch and click first: the first frame is not kept
    // waiting, and a run without a device renders nothing.
    bool ClipsReady() const { return _rendered == CueCount; }
    // Seconds it took to render every recipe so far.
    float RenderSeconds() const { return _renderSeconds; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    using Clip = std::shared_ptr<const Engine::AudioClip>;

    enum Cue : int {
        Click,
        Launch,
        Whoosh,
        SmallExplosion,
        BigExplosion,
        ChainExplosion,
        Gunfire,
        TankShot,
        Rotor,
        Victory,
        Defeat,
        Music,
        CueCount
    };

    bool AttachDevice();
    void RenderNext();
    void PlaySound(Cue cue, float volume);
    void OnExplosion(const ExplosionData& data);
    void StartMusic();
    void FollowStrike();
    void FollowFlight();
    void FollowResult();
    void FollowFight();
    void FollowRotors();
    void CollectLevel(Level& level);

    Gantry::AudioService* _service = nullptr;
    Engine::AudioSource* _musicSource = nullptr;
    Engine::AudioSource* _soundSource = nullptr;
    Engine::AudioSource* _whooshSource = nullptr;
    Engine::AudioSource* _rotorSource = nullptr;
    Engine::GameObject* _canvas = nullptr;

    const SoundLibrary* _library = nullptr;
    GameStorage* _storage = nullptr;
    MovementControll* _movement = nullptr;
    MissileService* _missile = nullptr;
    ExplosionService* _explosions = nullptr;
    LevelBuilder* _levelBuilder = nullptr;
    LevelResultService* _result = nullptr;
    GameStateMachine* _gameStateMachine = nullptr;
    CameraService* _camera = nullptr;

    std::array<Clip, CueCount> _clips;
    int _rendered = 0;
    bool _attached = false;

    Engine::AudioMixer _detachedMixer;
    Engine::CompositeDisposable _disposable;
    Engine::Random _random{7};
    MovementControll::State _strikeState = MovementControll::State::CheckTries;
    int _launches = 0;
    bool _blastAwaited = false;
    bool _inResult = false;
    bool _musicPlaying = false;
    bool _missileFlying = false;
    Engine::Vector3 _lastMissilePosition{0.0f};
    // The level whose weapons, turrets and rotors are collected: a handle, so
    // that a new level built where a destroyed one stood still counts as new.
    Engine::Ref<const Level> _level;
    std::vector<Engine::Ref<Weapon>> _weapons;
    std::vector<Engine::Ref<TankTurret>> _turrets;
    std::vector<Engine::Ref<VehicleRotorPresenter>> _rotors;
    float _gunfireDue = 0.0f;
    float _tankShotsDue = 0.0f;
    float _renderSeconds = 0.0f;
};

}  // namespace Volley
