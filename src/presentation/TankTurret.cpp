/*
 * Runs two separate activities on a turret: a coroutine that swings it while idle and a looping
 * tween that flashes its muzzle. Each has its own handle, so shooting does not interrupt the
 * swinging. Aiming does stop it, because the coroutine and the aiming tween both write the
 * turret's rotation. An explosion ends both activities.
 */
#include "presentation/TankTurret.h"

#include <algorithm>

#include "engine/content/ComponentDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "presentation/MuzzleFlash.h"
#include "presentation/YawTowards.h"

namespace Volley {

void TankTurret::Describe(Engine::ComponentDescription<TankTurret>& description) {
    description.Field("_minMaxRotationAngle", &TankTurret::_minMaxRotationAngle)
        .Range(-360, 360)
        .Field("_minMaxRotationDuration", &TankTurret::_minMaxRotationDuration)
        .Range(0.01, 3600)
        .Field("_minMaxWaitDuration", &TankTurret::_minMaxWaitDuration)
        .Range(0, 3600)
        .Field("_shootInterval", &TankTurret::_shootInterval)
        .Range(0.01, 3600)
        .Field("_muzzle", &TankTurret::_muzzle)
        .Field("_tracer", &TankTurret::_tracer);
}

void TankTurret::Configure(const Settings& settings, Engine::ParticleEffect* muzzle) {
    _minMaxRotationAngle = settings.RotationAngle;
    _minMaxRotationDuration = settings.RotationDuration;
    _minMaxWaitDuration = settings.WaitDuration;
    _shootInterval = settings.ShootInterval;
    _muzzle = muzzle;
}

void TankTurret::PlayShooting() {
    // The handle can hold only one loop, so the running one is ended before it is replaced.
    StopShooting();
    _shooting = MuzzleFlash::Loop(_muzzle, _shootInterval, GetGameObject(), _tracer, _aim);
}

void TankTurret::StopShooting() {
    _shooting.Kill(false);
    _shooting = {};
}

Engine::Tween TankTurret::RotateShootTarget(Engine::Transform& target, float duration) {
    StopIdleAnimation();
    _aim->SetTarget(target);
    Engine::Transform& turret = GetTransform();
    // The heading is worked out once, from where both stand now; a target that moves during the
    // turn is not followed until the next call.
    return Engine::Tweens::Rotate(turret, YawTowards(turret.Position(), target.Position()), duration);
}

void TankTurret::PlayExplode(ExplosionData data) {
    (void)data;  // the vehicle's presenter throws the turret's body
    StopShooting();
    StopIdleAnimation();
}

void TankTurret::StartIdleAnimation() {
    // Idle, walk and run requests all land here, so changing between them must not cut a turn
    // short or start a second routine.
    if (_idleRunning) {
        return;
    }
    _idleRunning = true;
    _idleRoutine = Engine::StartRoutine(*this, IdleRoutine());
}

void TankTurret::StopIdleAnimation() {
    if (!_idleRunning) {
        return;
    }
    _idleRoutine.Stop();
    _idleRoutine = {};
    _idleRunning = false;
}

Engine::Routine TankTurret::IdleRoutine() {
    Engine::Random& random = Engine::Random::Shared();
    const Engine::Time& time = GetContext().Get<Engine::RoutineRunner>().GetTime();
    Engine::Transform& turret = GetTransform();
    for (;;) {
        // Fixed for the whole turn, so each frame blends from the same start and progress follows
        // elapsed time: 0.5 s into a 2 s turn gives a blend of 0.25.
        const Engine::Quaternion start = turret.LocalRotation();
        const float yaw = random.Range(_minMaxRotationAngle.x, _minMaxRotationAngle.y);
        // The yaw is a heading in the parent's space, not an offset from the current one: a turret
        // at 60 that draws -60 swings through 120 degrees.
        const Engine::Quaternion target = Engine::Math::Euler(0.0f, yaw, 0.0f);
        // Configure sets durations without the ranges declared in Describe, so the floor is
        // applied here too; a duration of 0 would skip the turn loop altogether.
        const float duration =
            std::max(random.Range(_minMaxRotationDuration.x, _minMaxRotationDuration.y), MinRotationDuration);
        // Each frame steps first, so the last frame of a turn lands on the
        // target and even the shortest turn moves.
        for (float elapsed = 0.0f; elapsed < duration;) {
            co_await Engine::NextFrame();
            elapsed += time.Delta();
            turret.SetLocalRotation(Engine::Math::Slerp(start, target, elapsed / duration));
        }
        co_await Engine::Seconds{random.Range(_minMaxWaitDuration.x, _minMaxWaitDuration.y)};
    }
}

}  // namespace Volley
