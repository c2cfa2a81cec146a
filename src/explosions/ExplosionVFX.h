#pragma once
#include "engine/scene/Component.h"
#include "explosions/ExplosionData.h"

namespace Volley {

// The root of an explosion's effect: scales itself to the blast and starts its
// particles.
class ExplosionVFX final : public Engine::Component {
public:
    // Effect scale per metre of blast radius.
    float RadiusScaler() const { return _radiusScaler; }
    void SetRadiusScaler(float radiusScaler) { _radiusScaler = radiusScaler; }

    // Moves to the point, scales uniformly by Radius × RadiusScaler and plays
    // the particle effect on this object, if any.
    void Play(const ExplosionData& data);

private:
    float _radiusScaler = 1.0f;
};

}  // namespace Volley
