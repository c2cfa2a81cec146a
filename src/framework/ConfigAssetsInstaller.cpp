#include "framework/ConfigAssetsInstaller.h"

namespace Gantry {

void ConfigAssetsInstaller::InstallBindings(Engine::Container& container) {
    for (IConfigAsset* asset : _scriptables) {
        asset->BindTo(container);
    }
}

}  // namespace Gantry
