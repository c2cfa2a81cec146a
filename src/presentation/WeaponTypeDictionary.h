#pragma once
#include "engine/scene/Template.h"
#include "framework/SerializedDictionary.h"
#include "presentation/InfantryWeaponType.h"

namespace Volley {

// The gun template per weapon type. Each template's root carries a Weapon.
class WeaponTypeDictionary
    : public Gantry::SerializedDictionary<InfantryWeaponType, const Engine::Template*> {};

}  // namespace Volley
