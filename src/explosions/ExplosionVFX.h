#pragma once
#include <vector>

#include "engine/render/ParticleSettings.h"
#include "engine/scene/Component.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class ParticleEffect;
}

namespace Volley {

// The root of an explosion's effect: moves to the blast, scales itself to the
// radius and sets off its particles (fire, smoke, debris on this object and
// its children). Particles do not follow their object's scale, so each
// effect's authored sizes, speeds, spread and gravity are scaled with it.
// Once played, the effect removes itself when its last particle has died.
class ExplosionVFX final : public Engine::Component {
public:
    // Effect scale per metre of blast radius.
    float RadiusScaler() const { return _radiusScaler; }
    void SetRadiusScaler(float radiusScaler) { _radiusScaler = radiusScaler; }

    // Moves to the point, scales uniformly by Radius × RadiusScaler and plays
    // every particle effect of this object and its children.
    void Play(const ExplosionData& data);

    bool IsPlayed() const { return _played; }

protected:
    void Update() override;

private:
    struct Particles {
        Engine::ParticleEffect* Effect;
        Engine::ParticleSettings Authored;
    };

    void CollectParticles();

    float _radiusScaler = 1.0f;
    std::vector<Particles> _particles;
    bool _collected = false;
    bool _played = false;
};

}  // namespace Volley
