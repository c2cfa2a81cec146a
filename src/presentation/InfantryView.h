#pragma once
// The soldier's figure as its presenter drives it: writes the animator's
// parameters ("Speed_f", "Animation_int", "Body_Horizontal_f", "Shoot_b",
// "Crouch_b", "DeathType_int", "Death_b", "WeaponType_int") and greys the
// figure out. Sits beside the Animator on the soldier's model.
#include <utility>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class InfantryView : public Engine::Component {
public:
    static void Describe(Engine::ComponentDescription<InfantryView>& description);

    InfantryView();

    // "Speed_f", clamped to 0..1.
    void SetSpeed(float speed);
    void SetAnimationIndex(int index);
    void SetDeathType(int index);
    void SetWeaponAnimation(int id);
    // Enables or disables the animator: a disabled figure freezes.
    void SetEnabled(bool isEnabled);

    // Speed 0 and a random idle variant.
    void PlayIdle();
    void PlayWalking();
    void PlayRunning();
    // Aims (Body_Horizontal_f = BodyHorizontal), shoots, and crouches on a coin toss.
    void PlayShooting();
    void StopShooting();
    // Death type 1, always.
    void PlayDeath();
    // Greys out every renderer of the figure on its own material instance,
    // so soldiers sharing its materials keep their colours.
    void Desaturate();
    // The even grey a part of `colour` takes when its soldier dies: its
    // luminance squeezed into DeadGreyMiddle ± DeadGreyContrast / 2.
    static float DeadGrey(const Engine::Color& colour);
    static constexpr float DeadGreyMiddle = 0.56f;
    static constexpr float DeadGreyContrast = 0.4f;

    // Written to "Body_Horizontal_f" while shooting; set from the weapon's data.
    float BodyHorizontal() const { return _bodyHorizontal; }
    void SetBodyHorizontal(float value) { _bodyHorizontal = value; }

    float WalkSpeed() const { return _walkSpeed; }
    float RunSpeed() const { return _runSpeed; }
    void SetSpeeds(float walkSpeed, float runSpeed) {
        _walkSpeed = walkSpeed;
        _runSpeed = runSpeed;
    }
    // Must not be empty once the soldier idles.
    void SetIdleAnimations(std::vector<int> idleAnimations) { _idleAnimations = std::move(idleAnimations); }

    Engine::Animator& AnimationController();

private:
    void StopAction(float speed, int animationIndex);

    float _walkSpeed = 0.35f;
    float _runSpeed = 1.0f;
    std::vector<int> _idleAnimations{0};
    Engine::Animator* _animationController = nullptr;
    const int _speedHash;
    const int _animationIndexHash;
    const int _deathHash;
    const int _deathTypeHash;
    const int _bodyHorizontalHash;
    const int _crouchHash;
    const int _shootHash;
    const int _weaponTypeHash;
    float _bodyHorizontal = 0.0f;
};

}  // namespace Volley
