#pragma once
// A moving part of a vehicle (a turret, a rotor). The vehicle's presenter
// forwards its requests to every part; each part reacts to those it cares
// about, and the defaults do nothing.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class Transform;
}

namespace Volley {

class BaseVehicleSubPresenter : public Engine::Component {
public:
    virtual void PlayIdle() {}
    virtual void PlayRunning() {}
    virtual void PlayWalking() {}
    virtual void PlayShooting() {}
    virtual void StopShooting() {}
    // The part's turn towards the target, or an empty handle when it does not turn.
    virtual Engine::Tween RotateShootTarget(Engine::Transform& target, float duration) {
        (void)target;
        (void)duration;
        return {};
    }
    virtual void PlayExplode(ExplosionData data) { (void)data; }
};

}  // namespace Volley
