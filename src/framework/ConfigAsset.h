#pragma once
#include "engine/di/Container.h"
#include "framework/IConfigAsset.h"

namespace Gantry {

// Base of configuration assets: `class ExplosionConfig : public ConfigAsset<ExplosionConfig, IExplosionConfig>`.
template <class Self, class... Interfaces>
class ConfigAsset : public IConfigAsset {
public:
    void BindTo(Engine::Container& container) override {
        container.BindInstance<Self, Interfaces...>(static_cast<Self&>(*this));
    }
};

}  // namespace Gantry
