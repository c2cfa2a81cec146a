/*
 * Turns a weapon type into a live gun by instantiating its configured template in the caller's
 * scene.
 */
#include "presentation/InfantryWeaponFactory.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "presentation/InfantryWeaponType.h"
#include "presentation/Weapon.h"

namespace Volley {

Weapon* InfantryWeaponFactory::GetWeapon(InfantryWeaponType weaponType, Engine::Scene& scene) const {
    if (weaponType == InfantryWeaponType::None) {
        return nullptr;
    }
    Engine::GameObject& gun = scene.Instantiate(_config.GetWeaponTemplate(weaponType));
    Weapon* weapon = gun.GetComponent<Weapon>();
    // The caller only ever receives the Weapon, so an object without one would stay in the scene
    // with nobody holding it.
    if (weapon == nullptr) {
        scene.Destroy(gun);
    }
    return weapon;
}

}  // namespace Volley
