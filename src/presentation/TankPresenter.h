#pragma once
// Shows a vehicle's decisions: turns the whole vehicle, forwards animation
// requests to its moving parts (turrets, rotors) and, when it dies, blows its
// model apart and chars it. Vehicles have no animator.
#include <vector>

#include "engine/core/Math.h"
#include "presentation/BaseMilitantPresenter.h"

namespace Engine {
class BoxCollider;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class BaseVehicleSubPresenter;

class TankPresenter : public BaseMilitantPresenter {
public:
    // A vehicle killed in the fight is blown apart where it stands, by this
    // explosion at its model.
    static constexpr float DeathRadius = 10.0f;
    static constexpr float DeathForce = 100.0f;
    static constexpr float DeathUpwardsModifier = 10.0f;

    static void Describe(Engine::ComponentDescription<TankPresenter>& description);

    // Every part on this object and its active children, in hierarchy order;
    // looked up while none is known.
    const std::vector<BaseVehicleSubPresenter*>& SubPresenters();

    void PlayRunning() override;
    void PlayWalking() override;
    void PlayIdle() override;
    void PlayShooting() override;
    void StopShooting() override;
    Engine::Tween RotateTo(const Engine::Quaternion& rotate, float duration) override;
    // Every part's turn, played together; an empty sequence when no part turns.
    Engine::Tween RotateShootTarget(Engine::Transform& target, float duration) override;
    void PlayExplode(ExplosionData data) override;
    void PlayDeath() override;

    void SetModel(Engine::Transform* model) { _model = model; }
    void SetExplodeTintColor(const Engine::Vector4& colour) { _explodeTintColor = colour; }

protected:
    void Awake() override;

private:
    // The model's root object: the presenter's own when none is authored.
    Engine::GameObject& Model() const;
    // Passes an animation request on to every part, in order.
    void ForEachPart(void (BaseVehicleSubPresenter::*request)());

    Engine::Transform* _model = nullptr;
    Engine::Vector4 _explodeTintColor{0.2f, 0.2f, 0.2f, 1.0f};
    std::vector<BaseVehicleSubPresenter*> _subPresenters;
    // Stands for the parts in hit tests while the vehicle lives.
    Engine::BoxCollider* _hitBox = nullptr;
};

}  // namespace Volley
