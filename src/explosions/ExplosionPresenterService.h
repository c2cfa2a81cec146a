#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class Scene;
}

namespace Volley {

class ExplosionPresenterServiceConfig;
class ExplosionVFX;

// Shows an explosion's effect, sized to its radius, in the game's scene.
class ExplosionPresenterService final {
public:
    ExplosionPresenterService(const ExplosionPresenterServiceConfig& config, Engine::Scene& scene)
        : _config(config), _scene(scene) {}

    // Plays an idle effect of the template (made now if none is idle) at the
    // point (identity rotation). Nothing when the config names no template.
    void PlayExplosion(const ExplosionData& data);

    // Effects go under this object (the current level), so that smoke and
    // scorch marks leave with the battlefield they belong to; at the scene's
    // root while none is set or once it is gone.
    void SetEffectsParent(Engine::GameObject* parent) { _effectsParent = parent; }

    // Sets the level as the effects' parent and makes, idle under it, as many
    // effects as can play at once there (one for each explosive prop, and a
    // few for strikes), so that blasts build nothing in play. Effects that
    // are done are kept and played again; more are made only when all are
    // playing.
    void PrepareFor(Engine::GameObject& level);
    // Effects made for the current parent, playing or idle.
    std::size_t PooledEffects() const { return _pool.size(); }

    // Effects beyond the explosive props that PrepareFor makes.
    static constexpr int SpareEffects = 8;

private:
    ExplosionVFX* MakeEffect();

    const ExplosionPresenterServiceConfig& _config;
    Engine::Scene& _scene;
    Engine::Ref<Engine::GameObject> _effectsParent;
    std::vector<Engine::Ref<ExplosionVFX>> _pool;
};

}  // namespace Volley
