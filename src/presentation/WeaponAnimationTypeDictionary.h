#pragma once
#include "framework/SerializedDictionary.h"
#include "presentation/InfantryWeaponType.h"
#include "presentation/WeaponAnimationData.h"

namespace Volley {

// Weapon stance and aiming turn per weapon type, authored on each soldier.
class WeaponAnimationTypeDictionary
    : public Gantry::SerializedDictionary<InfantryWeaponType, WeaponAnimationData> {};

}  // namespace Volley
