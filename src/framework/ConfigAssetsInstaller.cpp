#include "framework/ConfigAssetsInstaller.h"

#include "engine/content/AssetDescription.h"

namespace Gantry {

void ConfigAssetsInstaller::InstallBindings(Engine::Container& container) {
    for (const IConfigAsset* asset : _scriptables) {
        asset->BindTo(container);
    }
}

void ConfigAssetsInstaller::Describe(Engine::AssetDescription<ConfigAssetsInstaller>& description) {
    description.Field("_scriptables", &ConfigAssetsInstaller::_scriptables).Required();
}

}  // namespace Gantry
