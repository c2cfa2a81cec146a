#pragma once
// The one contract between a unit, which decides what its body does, and the
// presenter that shows it. The unit calls only these operations; the turns
// return their tween so that the unit can tie it to its current state.
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class Transform;
}

namespace Volley {

class BaseMilitantPresenter : public Engine::Component {
public:
    virtual void PlayRunning() = 0;
    virtual void PlayWalking() = 0;
    virtual void PlayIdle() = 0;
    virtual void PlayShooting() = 0;
    virtual void StopShooting() = 0;
    // Turns to the world rotation over `duration` seconds.
    virtual Engine::Tween RotateTo(const Engine::Quaternion& rotate, float duration) = 0;
    // Turns to face the target over `duration` seconds; may return an empty sequence.
    virtual Engine::Tween RotateShootTarget(Engine::Transform& target, float duration) = 0;
    // The same in place of the `running` turn, which ends: as killing it and
    // calling RotateShootTarget. A presenter may reuse the running tween.
    virtual Engine::Tween RotateShootTargetAgain(const Engine::Tween& running, Engine::Transform& target,
                                                 float duration) {
        running.Kill(false);
        return RotateShootTarget(target, duration);
    }
    // What the guns shoot at, asked before each shot; null keeps the last
    // aim. Once given, the turns above no longer aim the guns: a big fight
    // re-aims every unit at nearly every frame, while a gun fires a few
    // times a second. Presenters whose guns aim in their turns ignore it.
    using AimSource = std::function<Engine::Transform*()>;
    virtual void AimAtEachShot(AimSource target) { (void)target; }
    virtual void PlayExplode(ExplosionData data) = 0;
    virtual void PlayDeath() = 0;
};

}  // namespace Volley
