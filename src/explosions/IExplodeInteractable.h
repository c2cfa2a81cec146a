#pragma once
#include "explosions/ExplosionData.h"

namespace Volley {

// Whatever an explosion can hit decides what exploding means for it: a unit
// dies, a prop is thrown, a barrel explodes in turn.
class IExplodeInteractable {
public:
    virtual ~IExplodeInteractable() = default;
    // Called synchronously once per explosion, with its data unchanged.
    virtual void Explode(ExplosionData data) = 0;
};

}  // namespace Volley
