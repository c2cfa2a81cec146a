#include "presentation/BodyParts.h"

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Volley {

void BodyParts::Throw(Engine::GameObject& root, const ExplosionData& data) {
    std::vector<Engine::Rigidbody*> bodies;
    root.GetComponentsInChildren(bodies);
    for (Engine::Rigidbody* body : bodies) {
        body->SetKinematic(false);
        body->AddExplosionForce(data.Force, data.Point, data.Radius, data.UpwardsModifier);
    }
}

}  // namespace Volley
