#pragma once
// Shakes the camera when something explodes, through the camera presenter:
// hard for a big blast close by, softly for a barrel going off across the
// field, not at all beyond the blast's reach. It only moves the camera inside
// its rig and draws its own random numbers, and it keeps still while the
// player steers a missile (the flight camera is the aim), so the game plays
// out the same with or without it. Sits on the camera rig next to the presenter.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "explosions/ExplosionData.h"

namespace Gantry {
class CameraPresenter;
}

namespace Volley {

class CameraService;
class MovementControll;

class BlastShake final : public Engine::Component, public Engine::IInjectable {
public:
    struct Settings {
        // Metres the camera moves for a blast of FullRadius or more at its lens.
        float Strength = 0.6f;
        // Real seconds a full shake lasts (weaker ones are shorter, down to half).
        float Duration = 0.6f;
        // Blasts of this radius shake fully; smaller ones in proportion.
        float FullRadius = 6.0f;
        // How far a blast is felt, in its radii.
        float Reach = 6.0f;
    };

    // Shakes weaker than this many metres are not worth starting.
    static constexpr float MinStrength = 0.02f;

    void SetSettings(const Settings& settings) { _settings = settings; }
    const Settings& GetSettings() const { return _settings; }

    void Inject(Engine::Container& container) override;

    // The shake's strength in metres for a blast seen from `eye`.
    static float StrengthAt(const Settings& settings, const ExplosionData& data, const Engine::Vector3& eye);

    // Shakes for the blast, from the end of the frame, unless a stronger
    // shake is running or a missile is being steered.
    void OnExplosion(const ExplosionData& data);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // What is left of the running shake, in metres.
    float RunningStrength() const;

    Settings _settings;
    CameraService* _camera = nullptr;
    MovementControll* _movement = nullptr;
    // The strongest blast of the frame waits for the frame's end, when the
    // strike has moved on from the flight that caused it.
    float _pendingStrength = 0.0f;
    Engine::Random _random{0x5eed5eedu};
    Engine::Tween _shake;
    float _shakeStrength = 0.0f;
    float _shakeDuration = 0.0f;
    float _shakeStart = 0.0f;
    Engine::CompositeDisposable _disposable;
};

}  // namespace Volley
