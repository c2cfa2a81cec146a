#pragma once
// The effect every explosion shows.
#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
class Template;
}  // namespace Engine

namespace Volley {

class ExplosionPresenterServiceConfig final : public Gantry::ConfigAsset<ExplosionPresenterServiceConfig> {
public:
    ExplosionPresenterServiceConfig() = default;
    explicit ExplosionPresenterServiceConfig(const Engine::Template* vfx) : _vfx(vfx) {}

    // A template whose root carries ExplosionVFX.
    const Engine::Template* VFX() const { return _vfx; }

    static void Describe(Engine::AssetDescription<ExplosionPresenterServiceConfig>& description);

private:
    const Engine::Template* _vfx = nullptr;
};

}  // namespace Volley
