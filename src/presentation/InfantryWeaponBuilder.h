#pragma once
#include <utility>

// Arms a soldier when it wakes (after injection): makes the gun of its weapon
// type, puts it in the hand, and tells the figure its weapon stance.
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "presentation/InfantryWeaponType.h"
#include "presentation/WeaponAnimationTypeDictionary.h"

namespace Engine {
class Transform;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class InfantryView;
class InfantryWeaponFactory;
class Weapon;

class InfantryWeaponBuilder : public Engine::Component, public Engine::IInjectable {
public:
    static void Describe(Engine::ComponentDescription<InfantryWeaponBuilder>& description);

    void Inject(Engine::Container& container) override;

    // The gun made for this soldier; false when it has none.
    const Engine::Ref<Weapon>& GetWeapon() const { return _weaponObject; }

    void SetWeaponType(InfantryWeaponType weapon) { _weapon = weapon; }
    void SetWeaponHand(Engine::Transform* hand) { _weaponHand = hand; }
    void SetWeaponAnimations(WeaponAnimationTypeDictionary animations) {
        _weaponAnimations = std::move(animations);
    }
    void SetWeaponFactory(InfantryWeaponFactory* factory) { _weaponFactory = factory; }

protected:
    void Awake() override;

private:
    void SetupWeeapon(InfantryWeaponType weapon);
    void SetupView(InfantryView& view);

    InfantryWeaponType _weapon = InfantryWeaponType::None;
    Engine::Transform* _weaponHand = nullptr;
    WeaponAnimationTypeDictionary _weaponAnimations;
    InfantryWeaponFactory* _weaponFactory = nullptr;
    Engine::Ref<Weapon> _weaponObject;
};

}  // namespace Volley
