#include "presentation/InfantryView.h"

#include <algorithm>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentDescription.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/InfantryParameterNames.h"

namespace Volley {

namespace Names = InfantryParameterNames;
using Engine::Animator;

void InfantryView::Describe(Engine::ComponentDescription<InfantryView>& description) {
    description.Field("_walkSpeed", &InfantryView::_walkSpeed)
        .Range(0, 100)
        .Field("_runSpeed", &InfantryView::_runSpeed)
        .Range(0, 100)
        .Field("_idleAnimations", &InfantryView::_idleAnimations)
        .NonEmpty();
}

InfantryView::InfantryView()
    : _speedHash(Animator::StringToHash(Names::Speed)),
      _animationIndexHash(Animator::StringToHash(Names::AnimationIndex)),
      _deathHash(Animator::StringToHash(Names::Death)),
      _deathTypeHash(Animator::StringToHash(Names::DeathType)),
      _bodyHorizontalHash(Animator::StringToHash(Names::BodyHorizontal)),
      _crouchHash(Animator::StringToHash(Names::Crouch)),
      _shootHash(Animator::StringToHash(Names::Shoot)),
      _weaponTypeHash(Animator::StringToHash(Names::WeaponType)) {}

Animator& InfantryView::AnimationController() {
    if (_animationController == nullptr) {
        _animationController = GetComponent<Animator>();
    }
    return *_animationController;
}

void InfantryView::SetSpeed(float speed) {
    AnimationController().SetFloat(_speedHash, speed < 0.0f ? 0.0f : (speed > 1.0f ? 1.0f : speed));
}

void InfantryView::SetAnimationIndex(int index) {
    AnimationController().SetInteger(_animationIndexHash, index);
}

void InfantryView::SetDeathType(int index) {
    AnimationController().SetInteger(_deathTypeHash, index);
}

void InfantryView::SetWeaponAnimation(int id) {
    AnimationController().SetInteger(_weaponTypeHash, id);
}

void InfantryView::SetEnabled(bool isEnabled) {
    AnimationController().SetEnabled(isEnabled);
}

void InfantryView::PlayIdle() {
    // Authored content guarantees a variant; an empty list is an authoring error.
    const int pick = Engine::Random::Shared().Range(0, static_cast<int>(_idleAnimations.size()));
    SetSpeed(0.0f);
    SetAnimationIndex(_idleAnimations.at(static_cast<std::size_t>(pick)));
}

void InfantryView::PlayWalking() {
    SetSpeed(_walkSpeed);
    SetAnimationIndex(0);
}

void InfantryView::PlayRunning() {
    SetSpeed(_runSpeed);
    SetAnimationIndex(0);
}

void InfantryView::PlayShooting() {
    SetSpeed(0.0f);
    SetAnimationIndex(0);
    Animator& animator = AnimationController();
    animator.SetFloat(_bodyHorizontalHash, _bodyHorizontal);
    animator.SetBool(_shootHash, true);
    animator.SetBool(_crouchHash, Engine::Random::Shared().Value() > 0.5f);
}

void InfantryView::StopAction(float speed, int animationIndex) {
    SetSpeed(speed);
    SetAnimationIndex(animationIndex);
    Animator& animator = AnimationController();
    animator.SetFloat(_bodyHorizontalHash, 0.0f);
    animator.SetBool(_shootHash, false);
    animator.SetBool(_crouchHash, false);
}

void InfantryView::StopShooting() {
    StopAction(0.0f, 0);
}

void InfantryView::PlayDeath() {
    StopAction(0.0f, 0);
    SetDeathType(1);
    AnimationController().SetBool(_deathHash, true);
}

float InfantryView::DeadGrey(const Engine::Color& colour) {
    // Plain luminance takes the dark field colours (olive, slate, boots, a
    // tinted helmet) to 0.15-0.4, which the shaded sides of a lying figure
    // turn into near-black boxes and capsules. Greys are squeezed into a
    // light band around DeadGreyMiddle instead: the figure reads as one grey
    // silhouette, with enough contrast left to tell face, jacket and boots apart.
    const float luminance = colour.R * 0.299f + colour.G * 0.587f + colour.B * 0.114f;
    return DeadGreyMiddle + DeadGreyContrast * (std::clamp(luminance, 0.0f, 1.0f) - 0.5f);
}

void InfantryView::Desaturate() {
    static const int saturationId = Engine::Material::PropertyToId("_Saturation");
    static const int baseColorId = Engine::Material::PropertyToId("_BaseColor");
    GetGameObject().ForEachComponentInChildren<Engine::MeshRenderer>(
        [](Engine::MeshRenderer& renderer) {
            Engine::Material& material = renderer.GetMaterial();
            material.SetFloat(saturationId, 0.0f);
            // The base colour turns grey as well, so a later saturation pass over
            // the battlefield cannot bring the dead back to colour.
            const Engine::Color colour = material.BaseColor();
            const float grey = DeadGrey(colour);
            material.SetColor(baseColorId, Engine::Color(grey, grey, grey, colour.A));
        },
        true);
}

}  // namespace Volley
