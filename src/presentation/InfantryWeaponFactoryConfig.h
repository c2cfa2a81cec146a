#pragma once
#include <utility>

#include "framework/ConfigAsset.h"
#include "presentation/InfantryWeaponType.h"
#include "presentation/WeaponTypeDictionary.h"

namespace Engine {
class Template;
template <class T>
class AssetDescription;
}  // namespace Engine

namespace Volley {

// The gun template of every weapon type.
class InfantryWeaponFactoryConfig : public Gantry::ConfigAsset<InfantryWeaponFactoryConfig> {
public:
    static void Describe(Engine::AssetDescription<InfantryWeaponFactoryConfig>& description);

    // Throws std::out_of_range for a type without a template (an authoring error).
    const Engine::Template& GetWeaponTemplate(InfantryWeaponType weaponType) const;

    void SetWeapons(WeaponTypeDictionary weapons) { _weapons = std::move(weapons); }

private:
    WeaponTypeDictionary _weapons;
};

}  // namespace Volley
