#pragma once
// Which physics layers an explosion reaches.
#include <cstdint>

#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

class ExplosionImpactServiceConfig final : public Gantry::ConfigAsset<ExplosionImpactServiceConfig> {
public:
    ExplosionImpactServiceConfig() = default;
    explicit ExplosionImpactServiceConfig(uint32_t explosionLayer)
        : _explosionLayer(static_cast<int>(explosionLayer)) {}

    // A mask of physics layers (bit n for layer n; authored as an integer, -1
    // for all); only colliders on these are hit.
    uint32_t ExplosionLayer() const { return static_cast<uint32_t>(_explosionLayer); }

    static void Describe(Engine::AssetDescription<ExplosionImpactServiceConfig>& description);

private:
    int _explosionLayer = -1;
};

}  // namespace Volley
