/*
 * Turns explosions into camera shakes in two steps. OnExplosion only records the strongest blast,
 * and LateUpdate later decides whether to start a shake for it, drop it or end the running one.
 * Strengths are in metres and times in unscaled seconds throughout, so a new blast can be compared
 * with what is left of the old one.
 */
#include "strike/BlastShake.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "explosions/ExplosionService.h"
#include "framework/camera/CameraPresenter.h"
#include "strike/CameraService.h"
#include "strike/MovementControll.h"

namespace Volley {

void BlastShake::Inject(Engine::Container& container) {
    _camera = &container.Resolve<CameraService>();
    _movement = &container.Resolve<MovementControll>();
    container.Resolve<ExplosionService>()
        .OnExplosion()
        .Subscribe([this](const ExplosionData& data) { OnExplosion(data); })
        .AddTo(_disposable);
}

float BlastShake::StrengthAt(const Settings& settings, const ExplosionData& data,
                             const Engine::Vector3& eye) {
    if (data.Radius <= 0.0f || settings.Strength <= 0.0f) {
        return 0.0f;
    }
    // Radius 3 with the default settings gives size 0.5 and reach 18. Seen from 9 metres, near is
    // 0.5, and the result is 0.6 * 0.5 * 0.25 = 0.075 metres.
    float size = settings.FullRadius > 0.0f ? std::min(1.0f, data.Radius / settings.FullRadius) : 1.0f;
    float reach = data.Radius * settings.Reach;
    if (reach <= 0.0f) {
        return 0.0f;
    }
    float near = std::max(0.0f, 1.0f - glm::length(eye - data.Point) / reach);
    return settings.Strength * size * near * near;
}

float BlastShake::RunningStrength() const {
    if (!_shake.IsActive() || _shakeDuration <= 0.0f) {
        return 0.0f;
    }
    // The shake fades out linearly over its time.
    float left =
        1.0f - (static_cast<float>(Engine::UnscaledTimeOf(GetContext())) - _shakeStart) / _shakeDuration;
    return _shakeStrength * std::clamp(left, 0.0f, 1.0f);
}

void BlastShake::OnExplosion(const ExplosionData& data) {
    if (_camera == nullptr) {
        return;
    }
    float strength = StrengthAt(_settings, data, _camera->Camera().GetTransform().Position());
    // Blasts of one frame do not add up: 0.1 and 0.3 leave 0.3.
    _pendingStrength = std::max(_pendingStrength, strength);
}

void BlastShake::LateUpdate() {
    float strength = _pendingStrength;
    // Cleared before the early returns, so a blast that is turned down now cannot start a shake in
    // a later frame.
    _pendingStrength = 0.0f;
    if (_camera == nullptr) {
        return;
    }
    if (_movement != nullptr && _movement->IsRunning() &&
        _movement->CurrentState() == MovementControll::State::Control) {
        if (_shake.IsActive()) {
            _shake.Kill(true);  // back at rest before the aim is read
        }
        return;
    }
    // A small blast far off must not cut short the big one still shaking.
    if (strength < MinStrength || strength <= RunningStrength()) {
        return;
    }
    // Strength 0.3 out of 0.6 lasts 0.75 of the full duration. The division is sound because
    // StrengthAt gives 0 for a Strength setting of zero or less, which was turned away above.
    float duration = _settings.Duration * (0.5f + 0.5f * std::min(1.0f, strength / _settings.Strength));
    // Real time: the blast is watched in slow motion, the jolt is felt at once.
    _shake = _camera->Presenter().Shake(duration, strength, _random).SetUpdate(true);
    // RunningStrength rebuilds the fade from these three values, so they must change together with
    // the shake.
    _shakeStrength = strength;
    _shakeDuration = duration;
    _shakeStart = static_cast<float>(Engine::UnscaledTimeOf(GetContext()));
}

void BlastShake::OnDestroy() {
    // Unsubscribes first, since the handler captures this.
    _disposable.Dispose();
    if (_shake.IsActive()) {
        _shake.Kill(true);
    }
}

}  // namespace Volley
