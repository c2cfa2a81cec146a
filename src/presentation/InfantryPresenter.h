#pragma once
// Shows an infantry soldier's decisions: animation through its InfantryView,
// the gun's muzzle flashes, and a ragdoll thrown by explosions. The ragdoll's
// bones are the figure's kinematic rigid bodies; while the soldier lives they
// rest out of the simulation and one box around the figure stands for them
// (BodyParts::Rest).
#include "engine/scene/Ref.h"
#include "presentation/BaseMilitantPresenter.h"

namespace Engine {
class BoxCollider;
}

namespace Volley {

class InfantryView;
class Weapon;

class InfantryPresenter : public BaseMilitantPresenter {
public:
    // The first InfantryView on this object or below, found once.
    InfantryView& View();

    void PlayRunning() override;
    void PlayWalking() override;
    void PlayIdle() override;
    void PlayShooting() override;
    void StopShooting() override;
    Engine::Tween RotateTo(const Engine::Quaternion& rotate, float duration) override;
    // Turns about the vertical only; a target straight above gives the identity.
    Engine::Tween RotateShootTarget(Engine::Transform& target, float duration) override;
    Engine::Tween RotateShootTargetAgain(const Engine::Tween& running, Engine::Transform& target,
                                         float duration) override;
    void AimAtEachShot(AimSource target) override;
    // Freezes and greys the figure, stops its gun, and throws every bone.
    void PlayExplode(ExplosionData data) override;
    void PlayDeath() override;

protected:
    void Awake() override;

private:
    Weapon* FindWeapon() const;

    InfantryView* _view = nullptr;
    mutable Engine::Ref<Weapon> _weapon;
    Engine::BoxCollider* _hitBox = nullptr;
    bool _aimsEachShot = false;
};

}  // namespace Volley
