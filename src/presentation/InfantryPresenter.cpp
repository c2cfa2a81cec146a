#include "presentation/InfantryPresenter.h"

#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "presentation/BodyParts.h"
#include "presentation/InfantryView.h"
#include "presentation/RagdollLayer.h"
#include "presentation/Weapon.h"
#include "presentation/YawTowards.h"

namespace Volley {

void InfantryPresenter::Awake() {
    RagdollLayer::ConfigureWorldOf(GetContext());
    // A figure assembled later (in code) keeps its bones in the simulation.
    if (auto* view = GetComponentInChildren<InfantryView>(true)) {
        _hitBox = BodyParts::Rest(GetGameObject(), view->GetGameObject());
    }
}

InfantryView& InfantryPresenter::View() {
    if (_view == nullptr) {
        _view = GetComponentInChildren<InfantryView>(true);
    }
    return *_view;
}

Weapon* InfantryPresenter::FindWeapon() const {
    // Asked at every change of target, which in a big fight is every unit at
    // every death: a soldier's one weapon is looked for until found, then kept.
    if (!_weapon) {
        _weapon = Engine::Ref<Weapon>(GetComponentInChildren<Weapon>(true));
    }
    return _weapon.Get();
}

void InfantryPresenter::PlayRunning() {
    View().PlayRunning();
}

void InfantryPresenter::PlayWalking() {
    View().PlayWalking();
}

void InfantryPresenter::PlayIdle() {
    View().PlayIdle();
}

void InfantryPresenter::PlayShooting() {
    View().PlayShooting();
    if (Weapon* weapon = FindWeapon()) {
        weapon->StartShooting();
    }
}

void InfantryPresenter::StopShooting() {
    View().StopShooting();
    if (Weapon* weapon = FindWeapon()) {
        weapon->StopShooting();
    }
}

Engine::Tween InfantryPresenter::RotateTo(const Engine::Quaternion& rotate, float duration) {
    return Engine::Tweens::Rotate(GetTransform(), rotate, duration);
}

Engine::Tween InfantryPresenter::RotateShootTarget(Engine::Transform& target, float duration) {
    if (Weapon* weapon = _aimsEachShot ? nullptr : FindWeapon()) {
        weapon->AimAt(target);
    }
    return RotateTo(YawTowards(GetTransform().Position(), target.Position()), duration);
}

Engine::Tween InfantryPresenter::RotateShootTargetAgain(const Engine::Tween& running,
                                                        Engine::Transform& target, float duration) {
    // A fight re-aims every soldier at every death: the running turn is
    // played again rather than a new one made, and the gun, when it asks at
    // each shot, is left alone.
    if (Weapon* weapon = _aimsEachShot ? nullptr : FindWeapon()) {
        weapon->AimAt(target);
    }
    return Engine::Tweens::RotateAgain(running, GetTransform(),
                                       YawTowards(GetTransform().Position(), target.Position()), duration);
}

void InfantryPresenter::AimAtEachShot(AimSource target) {
    _aimsEachShot = static_cast<bool>(target);
    if (Weapon* weapon = FindWeapon()) {
        weapon->AimAtEachShot(std::move(target));
    }
}

void InfantryPresenter::PlayExplode(ExplosionData data) {
    View().SetEnabled(false);
    View().Desaturate();
    // A thrown body does not keep firing.
    if (Weapon* weapon = FindWeapon()) {
        weapon->StopShooting();
    }
    if (_hitBox != nullptr) {
        _hitBox->SetEnabled(false);
    }
    BodyParts::Throw(View().GetGameObject(), data);
}

void InfantryPresenter::PlayDeath() {
    View().PlayDeath();
    View().Desaturate();
    if (Weapon* weapon = FindWeapon()) {
        weapon->StopShooting();
    }
}

}  // namespace Volley
