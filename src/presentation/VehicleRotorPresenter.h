#pragma once
// A rotor or propeller: spins for as long as the vehicle lives, from its first
// idle, walk or run request until it explodes.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "presentation/BaseVehicleSubPresenter.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

class VehicleRotorPresenter : public BaseVehicleSubPresenter {
public:
    static void Describe(Engine::ComponentDescription<VehicleRotorPresenter>& description);

    void PlayIdle() override { PlayAnimation(); }
    void PlayRunning() override { PlayAnimation(); }
    void PlayWalking() override { PlayAnimation(); }
    void PlayExplode(ExplosionData data) override;

    // Starts the spin unless it runs already.
    void PlayAnimation();
    void StopAnimation();
    bool IsSpinning() const { return _animation.IsActive(); }

    // One cycle turns the local Euler angles to `rotation` (degrees, not
    // wrapped: (0, 360, 0) is a full turn) over `duration` seconds.
    void SetSpin(const Engine::Vector3& rotation, float duration) {
        _rotation = rotation;
        _rotateDuration = duration;
    }

private:
    Engine::Vector3 _rotation{0.0f, 360.0f, 0.0f};
    float _rotateDuration = 0.3f;
    Engine::Tween _animation;
};

}  // namespace Volley
