#pragma once
// A vehicle's turret: while the vehicle idles or moves it turns now and then
// to a random heading; it faces each fight target across the ground and
// flashes its muzzle while shooting. All on game time.
#include <memory>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "presentation/BaseVehicleSubPresenter.h"
#include "presentation/TracerAim.h"

namespace Engine {
class ParticleEffect;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class TankTurret : public BaseVehicleSubPresenter {
public:
    // The shortest idle turn, seconds.
    static constexpr float MinRotationDuration = 0.01f;

    static void Describe(Engine::ComponentDescription<TankTurret>& description);

    void PlayIdle() override { StartIdleAnimation(); }
    void PlayRunning() override { StartIdleAnimation(); }
    void PlayWalking() override { StartIdleAnimation(); }
    // Restarts the flash loop; the idle turns go on until a target is aimed at.
    void PlayShooting() override;
    void StopShooting() override;
    // Stops idling, turns to face the target about the vertical and aims
    // the tracer at it.
    Engine::Tween RotateShootTarget(Engine::Transform& target, float duration) override;
    void PlayExplode(ExplosionData data) override;

    // Starts the idle turns unless they run already.
    void StartIdleAnimation();
    void StopIdleAnimation();

    bool IsIdling() const { return _idleRunning; }
    bool IsShooting() const { return _shooting.IsActive(); }
    // Seconds between two shots.
    float ShootInterval() const { return _shootInterval; }
    const TracerAim& Aim() const { return *_aim; }

    struct Settings {
        Engine::Vector2 RotationAngle{-60.0f, 60.0f};  // degrees of local yaw, min and max
        Engine::Vector2 RotationDuration{1.0f, 2.5f};  // seconds of one turn
        Engine::Vector2 WaitDuration{0.5f, 2.0f};      // seconds of the pause after a turn
        float ShootInterval = 0.4f;                    // seconds between two flashes
    };
    void Configure(const Settings& settings, Engine::ParticleEffect* muzzle);

private:
    Engine::Routine IdleRoutine();

    Engine::Vector2 _minMaxRotationAngle{-60.0f, 60.0f};
    Engine::Vector2 _minMaxRotationDuration{1.0f, 2.5f};
    Engine::Vector2 _minMaxWaitDuration{0.5f, 2.0f};
    float _shootInterval = 0.4f;
    Engine::ParticleEffect* _muzzle = nullptr;  // on the turret's own tree
    Engine::ParticleEffect* _tracer = nullptr;  // likewise; optional
    Engine::RoutineHandle _idleRoutine;
    bool _idleRunning = false;
    Engine::Tween _shooting;
    // Shared with the flash loop, which outlives no shot of this gun.
    std::shared_ptr<TracerAim> _aim = std::make_shared<TracerAim>();
};

}  // namespace Volley
