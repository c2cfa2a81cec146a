/*
 * Holds the muzzle flash loop as one tween handle, which starting replaces and stopping or
 * destroying the component kills.
 */
#include "presentation/Weapon.h"

#include "engine/content/ComponentDescription.h"
#include "engine/render/ParticleEffect.h"
#include "presentation/MuzzleFlash.h"

namespace Volley {

void Weapon::Describe(Engine::ComponentDescription<Weapon>& description) {
    description.Field("_shootInterval", &Weapon::_shootInterval)
        .Range(0.01, 3600)
        .Field("_muzzle", &Weapon::_muzzle)
        .Field("_tracer", &Weapon::_tracer);
}

void Weapon::StartShooting() {
    // Kill the old loop before its handle is overwritten, or it would flash on with nothing left
    // to stop it.
    StopShooting();
    _shooting = MuzzleFlash::Loop(_muzzle, _shootInterval, GetGameObject(), _tracer, _aim);
}

void Weapon::StopShooting() {
    _shooting.Kill(false);
    _shooting = {};
}

void Weapon::OnDestroy() {
    StopShooting();
}

}  // namespace Volley
