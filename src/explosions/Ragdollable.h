#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "explosions/IExplodeInteractable.h"

namespace Volley {

// An animated figure placed as scenery that goes limp when a blast reaches
// it: its agent and animation stop and its bones become dynamic and fly.
class Ragdollable final : public Engine::Component, public IExplodeInteractable {
public:
    // Lift of every throw, whatever the blast's own: limbs fly up and apart.
    static constexpr float UpwardsModifier = 10.0f;

    void Explode(ExplosionData data) override;

    // Pauses the object's SplineFollower for `seconds` of game time.
    void Stop(float seconds);
    Engine::Routine StopForSeconds(float seconds);
};

}  // namespace Volley
