#pragma once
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

    // Instantiates the effect template at the point (identity rotation, scene
    // root) and plays it. Nothing when the config names no template.
    void PlayExplosion(const ExplosionData& data);

private:
    const ExplosionPresenterServiceConfig& _config;
    Engine::Scene& _scene;
};

}  // namespace Volley
