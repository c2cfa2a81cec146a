#pragma once
#include "engine/content/EnumNames.h"
#include "presentation/InfantryWeaponType.h"

namespace Volley {

// Weapon types as content names them.
inline const Engine::EnumNames<InfantryWeaponType> InfantryWeaponTypeNames{
    {"None", InfantryWeaponType::None},
    {"Pistol", InfantryWeaponType::Pistol},
    {"M5", InfantryWeaponType::M5},
    {"Ak47", InfantryWeaponType::Ak47},
    {"Shotgun", InfantryWeaponType::Shotgun}};

}  // namespace Volley
