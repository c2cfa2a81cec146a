#pragma once
#include <string_view>

// The soldier animator's parameters, written by InfantryView and read by the
// figure's pose.
namespace Volley::InfantryParameterNames {

inline constexpr std::string_view Speed = "Speed_f";                 // float 0..1: 0 stands, 1 runs
inline constexpr std::string_view AnimationIndex = "Animation_int";  // idle variant
inline constexpr std::string_view Death = "Death_b";
inline constexpr std::string_view DeathType = "DeathType_int";
inline constexpr std::string_view BodyHorizontal =
    "Body_Horizontal_f";  // -1..1 aiming turn of the upper body
inline constexpr std::string_view Crouch = "Crouch_b";
inline constexpr std::string_view Shoot = "Shoot_b";
inline constexpr std::string_view WeaponType = "WeaponType_int";  // weapon stance

}  // namespace Volley::InfantryParameterNames
