#pragma once
#include <cstdint>

namespace Volley {

// The gun a soldier carries.
enum class InfantryWeaponType : int32_t {
    None = 0,
    Pistol = 1,
    M5 = 2,
    Ak47 = 3,
    Shotgun = 4,
};

}  // namespace Volley
