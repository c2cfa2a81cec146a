#pragma once
#include "engine/scene/Component.h"
#include "explosions/IExplodeInteractable.h"

namespace Volley {

// A loose piece of scenery (a crate, a sign, a fence piece) that a blast
// throws. Needs a Rigidbody on its own object; without one it ignores blasts.
class DynamicProps final : public Engine::Component, public IExplodeInteractable {
public:
    void Explode(ExplosionData data) override;
};

}  // namespace Volley
