/*
 * Turns game events into sound mostly by polling: the container calls InstallBindings, Inject and
 * Initialize, and after that Update runs the whole class once a frame. Update first renders clips
 * one at a time, then sets pitches and lets the Follow methods compare the game's present state
 * with the state remembered from the last frame, so that a cue plays on a change and not on every
 * frame. Explosions and button clicks arrive through subscriptions instead. One-shot cues go
 * through the audio service, while the whoosh and rotor loops are driven directly on their own
 * sources.
 */
#include "flow/GameAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/content/AssetDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "explosions/ExplosionService.h"
#include "flow/GameStateMachine.h"
#include "flow/SoundLibrary.h"
#include "framework/audio/AudioService.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "presentation/TankTurret.h"
#include "presentation/VehicleRotorPresenter.h"
#include "presentation/Weapon.h"
#include "progress/GameStorage.h"
#include "progress/LevelResultService.h"
#include "strike/CameraService.h"
#include "strike/MissileService.h"

namespace Volley {

namespace {

// Clips are made at the output's rate, so the mixer never has to convert.
constexpr int FallbackSampleRate = 44100;

// Both a missing device and one that reports no frequency end in the fallback, so the synthesizer
// is not handed a rate of zero.
int SampleRate(const Engine::AudioDevice* device) {
    if (device != nullptr && device->Frequency() > 0) {
        return device->Frequency();
    }
    return FallbackSampleRate;
}

// 0 at `range.x` or below, 1 at `range.y` or above.
float Progress(float value, const Engine::Vector2& range) {
    // An empty or reversed range would divide by zero or a negative number, so it becomes a step
    // at `range.y`. With a range of 10 to 30 a value of 15 gives 0.25; with 20 to 20 the result
    // jumps from 0 to 1 at 20.
    if (range.y <= range.x) {
        return value >= range.y ? 1.0f : 0.0f;
    }
    return std::clamp((value - range.x) / (range.y - range.x), 0.0f, 1.0f);
}

// Follows a slowed time scale down to `lowest`; faster time leaves the pitch alone.
float SlowMotionPitch(float timeScale, float lowest) {
    // With `lowest` at 0.4, a time scale of 0.1 gives 0.4, 0.7 gives 0.7 and 2 gives 1.
    return std::min(1.0f, std::max(timeScale, lowest));
}

}  // namespace

// The twelve recipes are marked required, the seven tuning values are not. The quoted names are
// the ones that asset files use, so renaming one here means changing those files too.
void SoundLibrary::Describe(Engine::AssetDescription<SoundLibrary>& description) {
    description.Field("_launch", &SoundLibrary::Launch)
        .Required()
        .Field("_whoosh", &SoundLibrary::Whoosh)
        .Required()
        .Field("_smallExplosion", &SoundLibrary::SmallExplosion)
        .Required()
        .Field("_bigExplosion", &SoundLibrary::BigExplosion)
        .Required()
        .Field("_chainExplosion", &SoundLibrary::ChainExplosion)
        .Required()
        .Field("_gunfire", &SoundLibrary::Gunfire)
        .Required()
        .Field("_tankShot", &SoundLibrary::TankShot)
        .Required()
        .Field("_rotor", &SoundLibrary::Rotor)
        .Required()
        .Field("_click", &SoundLibrary::Click)
        .Required()
        .Field("_victory", &SoundLibrary::Victory)
        .Required()
        .Field("_defeat", &SoundLibrary::Defeat)
        .Required()
        .Field("_music", &SoundLibrary::Music)
        .Required()
        .Field("_bigBlastRadius", &SoundLibrary::BigBlastRadius)
        .Field("_musicVolume", &SoundLibrary::MusicVolume)
        .Field("_whooshSpeeds", &SoundLibrary::WhooshSpeeds)
        .Field("_whooshPitch", &SoundLibrary::WhooshPitch)
        .Field("_lowestPitch", &SoundLibrary::LowestPitch)
        .Field("_rotorDistances", &SoundLibrary::RotorDistances)
        .Field("_mostShotsPerFrame", &SoundLibrary::MostShotsPerFrame);
}

GameAudio::GameAudio() = default;
GameAudio::~GameAudio() = default;

// Keeps the addresses of the objects and not the Sources struct itself, so a temporary struct may
// be passed, but the objects must outlive this component. Has to run before Initialize, which uses
// these pointers unchecked.
void GameAudio::SetReferences(const Sources& sources, Engine::GameObject& canvas) {
    _service = &sources.Service;
    _musicSource = &sources.Music;
    _soundSource = &sources.Sound;
    _whooshSource = &sources.Whoosh;
    _rotorSource = &sources.Rotor;
    _canvas = &canvas;
}

void GameAudio::InstallBindings(Engine::Container& container) {
    container.BindInstance<GameAudio>(*this, true);
}

void GameAudio::Inject(Engine::Container& container) {
    // Update takes a null `_library` as the sign that the container has not run yet, and does
    // nothing until this is set.
    _library = &container.Resolve<SoundLibrary>();
    _storage = &container.Resolve<GameStorage>();
    _movement = &container.Resolve<MovementControll>();
    _missile = &container.Resolve<MissileService>();
    _explosions = &container.Resolve<ExplosionService>();
    _levelBuilder = &container.Resolve<LevelBuilder>();
    _result = &container.Resolve<LevelResultService>();
    _gameStateMachine = &container.Resolve<GameStateMachine>();
    _camera = &container.Resolve<CameraService>();
}

// Tells whether a device is in use. The first success is remembered, so the lookup and the
// rebinding happen once and later calls return at once.
bool GameAudio::AttachDevice() {
    if (_attached) {
        return true;
    }
    Engine::AudioDevice* device = GetContext().Find<Engine::AudioDevice>();
    if (device == nullptr) {
        return false;
    }
    // A device that came after the scene: the settings move its mixer from now on.
    _service->SetReferences(device->Mixer(), *_musicSource, *_soundSource);
    // Initialize bound these settings while the service still had its earlier mixer, so they are
    // bound again for the new one.
    _service->BindSound(_storage->Sound);
    _service->BindMusic(_storage->Music);
    _attached = true;
    return true;
}

// `_rendered` is both the number of cues finished and the index of the next one, so one call
// handles one cue.
void GameAudio::RenderNext() {
    if (_rendered == CueCount) {
        return;
    }
    const SoundLibrary& library = *_library;
    // The order must match the Cue enum, because the cue number is the index. A swapped pair would
    // still compile and play the wrong sound.
    const std::array<const Engine::SoundRecipe*, CueCount> recipes{
        library.Click,        library.Launch,         library.Whoosh,  library.SmallExplosion,
        library.BigExplosion, library.ChainExplosion, library.Gunfire, library.TankShot,
        library.Rotor,        library.Victory,        library.Defeat,  library.Music};
    const auto start = std::chrono::steady_clock::now();
    // A null recipe leaves its clip empty, yet the counter below still moves on, so ClipsReady
    // becomes true all the same.
    if (const Engine::SoundRecipe* recipe = recipes[static_cast<std::size_t>(_rendered)]) {
        const int rate = SampleRate(GetContext().Find<Engine::AudioDevice>());
        std::vector<float> samples = Engine::Synthesizer::Render(recipe->Layers(), 1.0f, rate);
        _clips[static_cast<std::size_t>(_rendered)] = Engine::AudioClip::FromSamples("sound", samples, rate);
    }
    // Adds up only the time spent rendering, not the frames that pass between two recipes.
    _renderSeconds += std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    // The switch sees the cue just rendered while the counter already points to the next: at 2 it
    // takes the Whoosh case and leaves 3. The two loop sources need their clip set here because
    // they are started with Play on the source and not through PlaySound.
    switch (_rendered++) {
        case Whoosh:
            _whooshSource->SetClip(_clips[Whoosh]);
            break;
        case Rotor:
            _rotorSource->SetClip(_clips[Rotor]);
            break;
        case Music:
            // A march that began before the music was ready still gets it.
            if (_strikeState == MovementControll::State::PrepareFight ||
                _strikeState == MovementControll::State::Fight) {
                StartMusic();
            }
            break;
        default:
            break;
    }
}

void GameAudio::Initialize() {
    _whooshSource->SetLoop(true);
    _rotorSource->SetLoop(true);
    _musicSource->SetLoop(true);
    _service->BindSound(_storage->Sound);
    _service->BindMusic(_storage->Music);
    // Makes the first Update that finds a device point the service at that device's mixer.
    _attached = false;

    // The handlers capture `this`, so they are tied to `_disposable`, which OnDestroy disposes.
    _explosions->OnExplosion()
        .Subscribe([this](const ExplosionData& data) { OnExplosion(data); })
        .AddTo(_disposable);
    std::vector<Engine::Button*> buttons;
    // The buttons are gathered once; one added to the canvas later makes no click.
    _canvas->GetComponentsInChildren(buttons, true);
    for (Engine::Button* button : buttons) {
        button->OnClick()
            .Subscribe([this](const Engine::Unit&) { PlaySound(Click, 0.5f); })
            .AddTo(_disposable);
    }
    // Taking the present state as already seen keeps FollowStrike from treating it as a change on
    // the first frame.
    _strikeState = _movement->CurrentState();
}

void GameAudio::OnDestroy() {
    _disposable.Dispose();
}

// A cue whose clip is not rendered yet is dropped, not queued for later.
void GameAudio::PlaySound(Cue cue, float volume) {
    if (const Clip& clip = _clips[cue]) {
        _service->PlaySound(*clip, volume);
    }
}

void GameAudio::OnExplosion(const ExplosionData& data) {
    if (_blastAwaited) {
        // The first explosion after a launch is the missile's own.
        _blastAwaited = false;
        // The volume grows with the radius: 3 gives 0.75, and 6 or more gives the full 1.
        const bool big = data.Radius >= _library->BigBlastRadius;
        PlaySound(big ? BigExplosion : SmallExplosion, std::clamp(0.5f + data.Radius / 12.0f, 0.5f, 1.0f));
        return;
    }
    // Explosions that are not the missile's own stay quieter: a radius of 2 gives 0.55, and from
    // 5.5 on the cap of 0.9 holds.
    PlaySound(ChainExplosion, std::clamp(0.35f + data.Radius / 10.0f, 0.35f, 0.9f));
}

void GameAudio::Update() {
    if (_library == nullptr) {
        return;  // not started by the container
    }
    if (AttachDevice()) {
        RenderNext();
    }
    const float timeScale = GetContext().Get<Engine::Time>().TimeScale();
    const float pitch = SlowMotionPitch(timeScale, _library->LowestPitch);
    // The whoosh source is left out here because FollowFlight sets its pitch from both speed and
    // slow motion.
    _soundSource->SetPitch(pitch);
    _rotorSource->SetPitch(pitch);
    _musicSource->SetPitch(pitch);
    // Without a level this holds on every frame but collects nothing. The lists then keep their
    // old handles, which the Follow methods test before use.
    if (Level* level = _levelBuilder->CurrentLevel(); !_level || !_level.Is(level)) {
        _level = level;
        if (level != nullptr) {
            CollectLevel(*level);
        }
    }
    // FollowStrike must come before FollowFlight, which reads the `_strikeState` it updates.
    FollowStrike();
    FollowFlight();
    FollowResult();
    FollowFight();
    FollowRotors();
}

void GameAudio::CollectLevel(Level& level) {
    std::vector<Weapon*> weapons;
    std::vector<TankTurret*> turrets;
    std::vector<VehicleRotorPresenter*> rotors;
    level.GetGameObject().GetComponentsInChildren(weapons, true);
    level.GetGameObject().GetComponentsInChildren(turrets, true);
    level.GetGameObject().GetComponentsInChildren(rotors, true);
    _weapons.assign(weapons.begin(), weapons.end());
    _turrets.assign(turrets.begin(), turrets.end());
    _rotors.assign(rotors.begin(), rotors.end());
    // Shots still owed from the last level must not sound in the new one.
    _gunfireDue = 0.0f;
    _tankShotsDue = 0.0f;
}

// Acts only when the state differs from the one seen last, so a state entered and left between two
// updates goes unnoticed.
void GameAudio::FollowStrike() {
    const MovementControll::State state = _movement->CurrentState();
    if (state == _strikeState) {
        return;
    }
    _strikeState = state;
    if (state != MovementControll::State::Control) {
        // A missile that flew off without touching anything made no blast.
        _blastAwaited = false;
    }
    if (state == MovementControll::State::Control) {
        ++_launches;
        _blastAwaited = true;
        PlaySound(Launch, 0.9f);
    } else if (state == MovementControll::State::PrepareFight) {
        StartMusic();
    }
}

// Called when the fight is prepared, and again by RenderNext if the clip was late. The flag keeps
// a second call from restarting the march.
void GameAudio::StartMusic() {
    if (_clips[Music] && !_musicPlaying) {
        _service->PlayMusic(_clips[Music], _library->MusicVolume);
        _musicPlaying = true;
    }
}

void GameAudio::FollowFlight() {
    const bool flying = _missile->IsActive() && _strikeState == MovementControll::State::Control;
    const Engine::Vector3 position = _missile->Position();
    if (flying && !_missileFlying) {
        _whooshSource->Play();
        // Starting from the present position makes the first speed 0; the end point of the
        // previous flight would give a huge jump.
        _lastMissilePosition = position;
    } else if (!flying && _missileFlying) {
        _whooshSource->Stop();
    }
    _missileFlying = flying;
    if (!flying) {
        return;
    }
    const float delta = GetContext().Get<Engine::Time>().Delta();
    // A frame without elapsed time would divide by zero, so pitch and volume keep their last
    // values.
    if (delta > 0.0f) {
        const float speed = Engine::Math::Distance(position, _lastMissilePosition) / delta;
        const float fast = Progress(speed, _library->WhooshSpeeds);
        const float slowMotion =
            SlowMotionPitch(GetContext().Get<Engine::Time>().TimeScale(), _library->LowestPitch);
        const Engine::Vector2& pitch = _library->WhooshPitch;
        // For example, with speeds 10 to 30 and pitches 0.8 to 1.4, moving 0.5 in 0.025 seconds is
        // a speed of 20, so `fast` is 0.5, the pitch 1.1 before slow motion and the volume 0.525.
        _whooshSource->SetPitch((pitch.x + (pitch.y - pitch.x) * fast) * slowMotion);
        _whooshSource->SetVolume(0.35f + 0.35f * fast);
    }
    _lastMissilePosition = position;
}

// A state machine that does not exist yet counts as not being in the result. The music plays on
// through the result and stops on leaving it.
void GameAudio::FollowResult() {
    const auto* machine = _gameStateMachine->StateMachine();
    const bool inResult = machine != nullptr && machine->CurrentKey() == GameStateMachine::State::Result;
    if (inResult == _inResult) {
        return;
    }
    _inResult = inResult;
    if (inResult) {
        PlaySound(_result->IsComplete ? Victory : Defeat, 0.8f);
    } else if (_musicPlaying) {
        // The next level starts quiet again.
        _musicSource->Stop();
        _musicPlaying = false;
    }
}

void GameAudio::FollowFight() {
    const float delta = GetContext().Get<Engine::Time>().Delta();
    for (const Engine::Ref<Weapon>& weapon : _weapons) {
        if (weapon && weapon->IsShooting() && weapon->GetGameObject().ActiveInHierarchy()) {
            // Each shooting weapon adds the share of a shot that falls in this frame: ten weapons
            // with an interval of 0.5 add 0.4 at a delta of 0.02. The floor of 0.05 prevents a
            // division by zero and limits one weapon to 20 shots a second.
            _gunfireDue += delta / std::max(0.05f, weapon->ShootInterval());
        }
    }
    for (const Engine::Ref<TankTurret>& turret : _turrets) {
        if (turret && turret->IsShooting() && turret->GetGameObject().ActiveInHierarchy()) {
            _tankShotsDue += delta / std::max(0.05f, turret->ShootInterval());
        }
    }
    // At least 1, so that the cap below never wipes out a whole shot. With a limit of 3, a debt of
    // 9 plays three shots, and the remaining 6 is cut to 3.
    const auto most = static_cast<float>(std::max(1, _library->MostShotsPerFrame));
    for (int shots = 0; _gunfireDue >= 1.0f && shots < _library->MostShotsPerFrame; ++shots) {
        _gunfireDue -= 1.0f;
        PlaySound(Gunfire, _random.Range(0.25f, 0.45f));
    }
    // Tank shots sound at most once a frame: 2.6 due plays one, and the 1.6 left is cut to 1 for
    // the next frame.
    if (_tankShotsDue >= 1.0f) {
        _tankShotsDue -= 1.0f;
        PlaySound(TankShot, _random.Range(0.6f, 0.8f));
    }
    // An army that fires faster than it is heard does not pile up shots for later.
    _gunfireDue = std::min(_gunfireDue, most);
    _tankShotsDue = std::min(_tankShotsDue, 1.0f);
}

// One source stands for all rotors and takes the volume of the nearest one that spins, so several
// helicopters do not add up.
void GameAudio::FollowRotors() {
    const Engine::Vector3 listener = _camera->GetTransform().Position();
    float loudest = 0.0f;
    for (const Engine::Ref<VehicleRotorPresenter>& rotor : _rotors) {
        if (rotor && rotor->IsSpinning() && rotor->GetGameObject().ActiveInHierarchy()) {
            const float distance = Engine::Math::Distance(rotor->GetTransform().Position(), listener);
            // Near is loud: with distances of 10 to 50, a rotor 20 away gives 0.75, which becomes
            // a volume of about 0.34.
            loudest = std::max(loudest, 1.0f - Progress(distance, _library->RotorDistances));
        }
    }
    if (loudest <= 0.0f) {
        if (_rotorSource->IsPlaying()) {
            _rotorSource->Stop();
        }
        return;
    }
    // Set before Play, so the loop does not start at the volume it had when it last stopped.
    _rotorSource->SetVolume(0.45f * loudest);
    if (!_rotorSource->IsPlaying()) {
        _rotorSource->Play();
    }
}

}  // namespace Volley
