#include "presentation/BodyParts.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "presentation/RagdollLayer.h"

namespace Volley {

void BodyParts::Throw(Engine::GameObject& root, const ExplosionData& data) {
    std::vector<Engine::Rigidbody*> bodies;
    root.GetComponentsInChildren(bodies);
    for (Engine::Rigidbody* body : bodies) {
        // Off the animated layer, so that the falling part lands on the ground.
        if (body->GetGameObject().Layer() == RagdollLayer::AnimatedLayer) {
            body->GetGameObject().SetLayer(RagdollLayer::Layer);
        }
        body->SetKinematic(false);
        body->AddExplosionForce(data.Force, data.Point, data.Radius, data.UpwardsModifier);
    }
}

}  // namespace Volley
