#pragma once
#include <cstdint>

namespace Engine {
class Scene;
}

namespace Volley {

class InfantryWeaponFactoryConfig;
class Weapon;

enum class InfantryWeaponType : int32_t;

// Makes the guns soldiers hold, from the configured templates.
class InfantryWeaponFactory {
public:
    explicit InfantryWeaponFactory(const InfantryWeaponFactoryConfig& config) : _config(config) {}

    // A new gun in `scene` (the carrying soldier's) at its template's own
    // pose, unparented; null for None (and for a template without a Weapon,
    // which is then removed again). Throws std::out_of_range for a type
    // without a template.
    Weapon* GetWeapon(InfantryWeaponType weaponType, Engine::Scene& scene) const;

private:
    const InfantryWeaponFactoryConfig& _config;
};

}  // namespace Volley
