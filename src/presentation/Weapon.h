#pragma once
// A gun held by a soldier: while shooting it flashes its muzzle at once and
// then every shoot interval, on game time (slow motion slows it).
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "presentation/TracerAim.h"

namespace Engine {
class ParticleEffect;
class Transform;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class Weapon : public Engine::Component {
public:
    static void Describe(Engine::ComponentDescription<Weapon>& description);

    // Restarts the flash loop; at most one runs.
    void StartShooting();
    void StopShooting();
    bool IsShooting() const { return _shooting.IsActive(); }

    float ShootInterval() const { return _shootInterval; }
    void SetShootInterval(float seconds) { _shootInterval = seconds; }
    void SetMuzzle(Engine::ParticleEffect* muzzle) { _muzzle = muzzle; }
    void SetTracer(Engine::ParticleEffect* tracer) { _tracer = tracer; }
    // What the tracer flies at from now on (see TracerAim).
    void AimAt(Engine::Transform& target) { _aim->SetTarget(target); }
    // Asks `target` before each shot instead (see TracerAim::AimAtEachShot).
    void AimAtEachShot(std::function<Engine::Transform*()> target) { _aim->AimAtEachShot(std::move(target)); }
    const TracerAim& Aim() const { return *_aim; }

protected:
    void OnDestroy() override;

private:
    float _shootInterval = 0.2f;                // seconds between two flashes
    Engine::ParticleEffect* _muzzle = nullptr;  // on the gun's own tree, so it lives as long
    Engine::ParticleEffect* _tracer = nullptr;  // likewise; optional
    Engine::Tween _shooting;
    // Shared with the flash loop, which outlives no shot of this gun.
    std::shared_ptr<TracerAim> _aim = std::make_shared<TracerAim>();
};

}  // namespace Volley
