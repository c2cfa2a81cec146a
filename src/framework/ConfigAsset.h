#pragma once
#include "engine/di/Container.h"
#include "framework/IConfigAsset.h"

namespace Gantry {

// Base of configuration assets: `class ExplosionConfig : public ConfigAsset<ExplosionConfig,
// IExplosionConfig>` derives from the interfaces it names and is bound to each of them.
template <class Self, class... Interfaces>
class ConfigAsset : public IConfigAsset, public Interfaces... {
public:
    // Loaded assets are shared and const; services that receive one only read it.
    void BindTo(Engine::Container& container) const override {
        container.BindInstance<Self, Interfaces...>(const_cast<Self&>(static_cast<const Self&>(*this)));
    }
};

}  // namespace Gantry
