/*
 * Loads the table of gun templates from content and reports its gaps while reading, so that a
 * missing gun shows up there and not when a soldier first asks for it.
 */
#include "presentation/InfantryWeaponFactoryConfig.h"

#include "engine/content/AssetDescription.h"
#include "engine/content/ReadContext.h"
#include "framework/SerializedDictionaryField.h"
#include "presentation/InfantryWeaponTypeNames.h"

namespace Volley {

void InfantryWeaponFactoryConfig::Describe(
    Engine::AssetDescription<InfantryWeaponFactoryConfig>& description) {
    description.Field("_weapons", &InfantryWeaponFactoryConfig::_weapons, InfantryWeaponTypeNames)
        .Required()
        .Check([](const InfantryWeaponFactoryConfig& config, Engine::ReadContext& context) {
            // Any soldier may carry any weapon type but None: each needs its gun.
            for (const auto& [name, type] : InfantryWeaponTypeNames.Entries()) {
                // None may stay out of the table because the factory answers it with null before
                // any look-up. A table holding Pistol, M5 and Ak47 fails for 'Shotgun'.
                if (type != InfantryWeaponType::None && !config._weapons.contains(type)) {
                    auto scope = context.Enter("_weapons");
                    context.Fail("has no weapon for '" + name + "'");
                }
            }
        });
}

const Engine::Template& InfantryWeaponFactoryConfig::GetWeaponTemplate(InfantryWeaponType weaponType) const {
    return *_weapons.at(weaponType);
}

}  // namespace Volley
