/*
 * Clears the old smoke particles before playing the effect on each enable.
 */
#include "strike/MissileTrail.h"

#include "engine/render/ParticleEffect.h"

namespace Volley {

void MissileTrail::OnEnable() {
    if (_smoke != nullptr) {
        _smoke->Clear();
        _smoke->Play();
    }
}

}  // namespace Volley
