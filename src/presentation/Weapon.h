#pragma once
// A gun held by a soldier: while shooting it flashes its muzzle at once and
// then every shoot interval, on game time (slow motion slows it).
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class ParticleEffect;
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

protected:
    void OnDestroy() override;

private:
    float _shootInterval = 0.2f;                // seconds between two flashes
    Engine::ParticleEffect* _muzzle = nullptr;  // on the gun's own tree, so it lives as long
    Engine::ParticleEffect* _tracer = nullptr;  // likewise; optional
    Engine::Tween _shooting;
};

}  // namespace Volley
