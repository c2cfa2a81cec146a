/*
 * Arms a soldier as it wakes: the injected factory supplies a gun of the configured type, which is
 * seated in the hand, and the type's animation data goes to the figure's view. Inject has to run
 * before Awake, which reads the factory.
 */
#include "presentation/InfantryWeaponBuilder.h"

#include <stdexcept>
#include <string>

#include "engine/content/ComponentDescription.h"
#include "engine/di/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/SerializedDictionaryField.h"
#include "presentation/InfantryView.h"
#include "presentation/InfantryWeaponFactory.h"
#include "presentation/InfantryWeaponTypeNames.h"
#include "presentation/Weapon.h"
#include "presentation/WeaponAnimationDataField.h"

namespace Volley {

void InfantryWeaponBuilder::Describe(Engine::ComponentDescription<InfantryWeaponBuilder>& description) {
    description.Field("_weapon", &InfantryWeaponBuilder::_weapon, InfantryWeaponTypeNames)
        .Field("_weaponHand", &InfantryWeaponBuilder::_weaponHand)
        .Field("_weaponAnimations", &InfantryWeaponBuilder::_weaponAnimations, InfantryWeaponTypeNames);
}

void InfantryWeaponBuilder::Inject(Engine::Container& container) {
    _weaponFactory = &container.Resolve<InfantryWeaponFactory>();
}

void InfantryWeaponBuilder::Awake() {
    SetupWeeapon(_weapon);
    if (InfantryView* view = GetComponentInChildren<InfantryView>(true)) {
        // Runs even when no gun was made, so an unarmed soldier still needs an animation entry for
        // its type.
        SetupView(*view);
    }
}

void InfantryWeaponBuilder::SetupWeeapon(InfantryWeaponType weapon) {
    // A soldier built outside the container has no factory and stays unarmed.
    Weapon* gun = _weaponFactory != nullptr ? _weaponFactory->GetWeapon(weapon, GetScene()) : nullptr;
    _weaponObject = gun;
    if (gun == nullptr) {
        return;
    }
    Engine::Transform& transform = gun->GetTransform();
    transform.SetParent(_weaponHand);
    // Overwrites the gun's local pose once the hand is its parent, so its origin sits on the
    // hand's.
    transform.SetLocalPosition(Engine::Vector3(0.0f));
    transform.SetLocalRotation(Engine::Math::Identity);
    transform.SetLocalScale(Engine::Vector3(1.0f));
}

void InfantryWeaponBuilder::SetupView(InfantryView& view) {
    // An authoring error: the level builder reports it with the level's file.
    if (!_weaponAnimations.contains(_weapon)) {
        // Looked up only for the message; "?" remains if no name maps to the type.
        std::string weapon = "?";
        for (const auto& [name, type] : InfantryWeaponTypeNames.Entries()) {
            weapon = type == _weapon ? name : weapon;
        }
        throw std::out_of_range(GetGameObject().Name() +
                                ": _weaponAnimations has no entry for its _weapon '" + weapon + "'");
    }
    const WeaponAnimationData& animation = _weaponAnimations.at(_weapon);
    // The stance reaches the animator at once, while the body turn waits in the view until
    // PlayShooting writes it: 0.5 becomes 22.5 degrees in InfantryPose at full aim.
    view.SetWeaponAnimation(animation.AnimationID);
    view.SetBodyHorizontal(animation.BodyHorizontal);
}

}  // namespace Volley
