/*
 * Binds a list of configuration assets into a container, each through its own BindTo, and
 * describes that list for loading with a check that no class appears twice.
 */
#include "framework/ConfigAssetsInstaller.h"

#include <string>
#include <typeinfo>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/ReadContext.h"

namespace Gantry {

void ConfigAssetsInstaller::InstallBindings(Engine::Container& container) {
    for (const IConfigAsset* asset : _scriptables) {
        asset->BindTo(container);
    }
}

void ConfigAssetsInstaller::Describe(Engine::AssetDescription<ConfigAssetsInstaller>& description) {
    // The container binds each asset to its own class: one asset per class.
    description.Field("_scriptables", &ConfigAssetsInstaller::_scriptables)
        .Required()
        .NonEmpty()
        .Check([](const ConfigAssetsInstaller& installer, Engine::ReadContext& context) {
            const auto& assets = installer._scriptables;
            // Compares each asset with those before it, so a pair is met once and the later one is
            // reported: equal classes at 0 and 2 fail at element 2, naming element 0.
            for (std::size_t i = 0; i < assets.size(); ++i) {
                const auto& later = *assets[i];
                for (std::size_t j = 0; j < i; ++j) {
                    const auto& earlier = *assets[j];
                    // Through references to a polymorphic type, typeid gives the run-time class,
                    // not IConfigAsset.
                    if (typeid(later) == typeid(earlier)) {
                        auto field = context.Enter("_scriptables");
                        auto element = context.Enter(i);
                        const std::string type = context.Database().Assets().NameOf(typeid(later));
                        context.Fail("a second " + type + " (element " + std::to_string(j) +
                                     " is one): each class may be listed once");
                    }
                }
            }
        });
}

}  // namespace Gantry
