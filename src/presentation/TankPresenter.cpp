/*
 * Passes a vehicle's animation requests on to its sub-presenters and turns the vehicle or its
 * parts with tweens. Awake prepares the physics layers and the resting model, and keeps the hit
 * box that PlayExplode later disables. Death is an explosion at the model's own position, so both
 * endings share one path: stop the parts, drop the hit box, throw the body, char the materials.
 */
#include "presentation/TankPresenter.h"

#include "engine/content/ComponentDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "presentation/BaseVehicleSubPresenter.h"
#include "presentation/BodyParts.h"
#include "presentation/RagdollLayer.h"

namespace Volley {

void TankPresenter::Describe(Engine::ComponentDescription<TankPresenter>& description) {
    description.Field("_model", &TankPresenter::_model)
        .Field("_explodeTintColor", &TankPresenter::_explodeTintColor);
}

void TankPresenter::Awake() {
    RagdollLayer::ConfigureWorldOf(GetContext());
    _hitBox = BodyParts::Rest(GetGameObject(), Model());
}

const std::vector<BaseVehicleSubPresenter*>& TankPresenter::SubPresenters() {
    // Empty doubles as "not looked up yet": a vehicle without parts searches again on each call.
    // Once filled, the list stays as it is, so parts must be in place before the first request.
    if (_subPresenters.empty()) {
        GetGameObject().GetComponentsInChildren(_subPresenters);
    }
    return _subPresenters;
}

Engine::GameObject& TankPresenter::Model() const {
    return _model != nullptr ? _model->GetGameObject() : GetGameObject();
}

// Calling through the base member pointer still dispatches virtually, so each part runs its own
// override.
void TankPresenter::ForEachPart(void (BaseVehicleSubPresenter::*request)()) {
    for (BaseVehicleSubPresenter* part : SubPresenters()) {
        (part->*request)();
    }
}

void TankPresenter::PlayRunning() {
    ForEachPart(&BaseVehicleSubPresenter::PlayRunning);
}

void TankPresenter::PlayWalking() {
    ForEachPart(&BaseVehicleSubPresenter::PlayWalking);
}

void TankPresenter::PlayIdle() {
    ForEachPart(&BaseVehicleSubPresenter::PlayIdle);
}

void TankPresenter::PlayShooting() {
    ForEachPart(&BaseVehicleSubPresenter::PlayShooting);
}

void TankPresenter::StopShooting() {
    ForEachPart(&BaseVehicleSubPresenter::StopShooting);
}

Engine::Tween TankPresenter::RotateTo(const Engine::Quaternion& rotate, float duration) {
    return Engine::Tweens::Rotate(GetTransform(), rotate, duration);
}

Engine::Tween TankPresenter::RotateShootTarget(Engine::Transform& target, float duration) {
    Engine::Sequence turns = Engine::Tweens::Sequence(*this);
    for (BaseVehicleSubPresenter* part : SubPresenters()) {
        Engine::Tween turn = part->RotateShootTarget(target, duration);
        // A part that has nothing to turn hands back an inactive tween, which is left out of the
        // sequence.
        if (turn.IsActive()) {
            // Inserting at 0 makes the turns overlap: two turrets with 0.5 s turns finish together
            // after 0.5 s, where appending would take 1 s.
            turns.Insert(0.0f, turn);
        }
    }
    return turns;
}

void TankPresenter::PlayExplode(ExplosionData data) {
    // Parts go first so that they stop driving themselves; a turret still idling would keep
    // writing its rotation after its body is thrown.
    for (BaseVehicleSubPresenter* part : SubPresenters()) {
        part->PlayExplode(data);
    }
    Engine::GameObject& model = Model();
    if (_hitBox != nullptr) {
        _hitBox->SetEnabled(false);
    }
    BodyParts::Throw(model, data);
    static const int baseColorId = Engine::Material::PropertyToId("_BaseColor");
    static const int saturationId = Engine::Material::PropertyToId("_Saturation");
    const Engine::Color tint = Engine::Color::FromVector(_explodeTintColor);
    model.ForEachComponentInChildren<Engine::MeshRenderer>(
        [tint](Engine::MeshRenderer& renderer) {
            Engine::Material& material = renderer.GetMaterial();
            material.SetColor(baseColorId, tint);
            material.SetFloat(saturationId, 0.0f);
        },
        true);
}

void TankPresenter::PlayDeath() {
    PlayExplode(
        ExplosionData{Model().GetTransform().Position(), DeathRadius, DeathForce, DeathUpwardsModifier});
}

}  // namespace Volley
