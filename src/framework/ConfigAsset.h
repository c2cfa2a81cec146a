#pragma once
#include "engine/di/Container.h"
#include "framework/IConfigAsset.h"

namespace Gantry {

// Base of configuration assets: `class ExplosionConfig : public ConfigAsset<ExplosionConfig, IExplosionConfig>`
// derives from the interfaces it names and is bound to each of them.
template <class Self, class... Interfaces>
class ConfigAsset : public IConfigAsset, public Interfaces... {
public:
    void BindTo(Engine::Container& container) override {
        container.BindInstance<Self, Interfaces...>(static_cast<Self&>(*this));
    }
};

}  // namespace Gantry
