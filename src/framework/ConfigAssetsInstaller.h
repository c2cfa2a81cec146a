#pragma once
#include <vector>

#include "engine/di/IInstaller.h"
#include "framework/IConfigAsset.h"

namespace Gantry {

// Registers a list of configuration assets, each by its own class, single
// instance, not eager. The assets are owned by whoever loaded them.
class ConfigAssetsInstaller final : public Engine::IInstaller {
public:
    explicit ConfigAssetsInstaller(std::vector<IConfigAsset*> scriptables = {}) : _scriptables(std::move(scriptables)) {}

    void Add(IConfigAsset& asset) { _scriptables.push_back(&asset); }
    void InstallBindings(Engine::Container& container) override;

private:
    std::vector<IConfigAsset*> _scriptables;
};

}  // namespace Gantry
