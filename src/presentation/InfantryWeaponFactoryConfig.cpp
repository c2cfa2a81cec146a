#include "presentation/InfantryWeaponFactoryConfig.h"

#include "engine/content/AssetDescription.h"
#include "framework/SerializedDictionaryField.h"
#include "presentation/InfantryWeaponTypeNames.h"

namespace Volley {

void InfantryWeaponFactoryConfig::Describe(Engine::AssetDescription<InfantryWeaponFactoryConfig>& description) {
    description.Field("_weapons", &InfantryWeaponFactoryConfig::_weapons, InfantryWeaponTypeNames);
}

const Engine::Template& InfantryWeaponFactoryConfig::GetWeaponTemplate(InfantryWeaponType weaponType) const {
    return *_weapons.at(weaponType);
}

}  // namespace Volley
