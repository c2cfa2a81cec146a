#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class Scene;
}

namespace Volley {

class ExplosionPresenterServiceConfig;

// Shows an explosion's effect, sized to its radius, in the game's scene.
class ExplosionPresenterService final {
public:
    ExplosionPresenterService(const ExplosionPresenterServiceConfig& config, Engine::Scene& scene)
        : _config(config), _scene(scene) {}

    // Instantiates the effect template at the point (identity rotation) and
    // plays it. Nothing when the config names no template.
    void PlayExplosion(const ExplosionData& data);

    // Effects go under this object (the current level), so that smoke and
    // scorch marks leave with the battlefield they belong to; at the scene's
    // root while none is set or once it is gone.
    void SetEffectsParent(Engine::GameObject* parent) { _effectsParent = parent; }

private:
    const ExplosionPresenterServiceConfig& _config;
    Engine::Scene& _scene;
    Engine::Ref<Engine::GameObject> _effectsParent;
};

}  // namespace Volley
