#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/di/IInstaller.h"
#include "framework/IConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Gantry {

// An installer that is itself a configuration asset: registers its list of
// configuration assets, each by its own class, single instance, not eager.
// The assets are owned by whoever loaded them.
class ConfigAssetsInstaller final : public Engine::Asset, public Engine::IInstaller {
public:
    explicit ConfigAssetsInstaller(std::vector<const IConfigAsset*> scriptables = {})
        : _scriptables(std::move(scriptables)) {}

    void Add(const IConfigAsset& asset) { _scriptables.push_back(&asset); }
    const std::vector<const IConfigAsset*>& Scriptables() const { return _scriptables; }
    void InstallBindings(Engine::Container& container) override;

    static void Describe(Engine::AssetDescription<ConfigAssetsInstaller>& description);

private:
    std::vector<const IConfigAsset*> _scriptables;
};

}  // namespace Gantry
