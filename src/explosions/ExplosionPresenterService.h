#pragma once
#include "explosions/ExplosionData.h"

namespace Volley {

class ExplosionPresenterServiceConfig;

// Shows an explosion's effect, sized to its radius.
class ExplosionPresenterService final {
public:
    explicit ExplosionPresenterService(const ExplosionPresenterServiceConfig& config) : _config(config) {}

    // Instantiates the effect template at the point (identity rotation, scene
    // root) and plays it. Nothing when the config names no template.
    void PlayExplosion(const ExplosionData& data);

private:
    const ExplosionPresenterServiceConfig& _config;
};

}  // namespace Volley
