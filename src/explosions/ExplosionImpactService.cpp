#include "explosions/ExplosionImpactService.h"

#include <algorithm>

#include "engine/content/AssetDescription.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/IExplodeInteractable.h"

namespace Volley {

void ExplosionImpactServiceConfig::Describe(
    Engine::AssetDescription<ExplosionImpactServiceConfig>& description) {
    description.Field("_explosionLayer", &ExplosionImpactServiceConfig::_explosionLayer);
}

void ExplosionImpactService::ImpactWithExplosion(const ExplosionData& data) {
    Engine::PhysicsWorld& physics = _physics;
    // Props thrown this frame and units that moved must be queried where they are.
    physics.SyncTransforms();
    auto colliders = _colliders.Borrow();
    auto hit = _hit.Borrow();
    physics.OverlapSphere(data.Point, data.Radius, _config.ExplosionLayer(), *colliders);
    for (Engine::Collider* collider : *colliders) {
        auto* interactable = collider->GetGameObject().GetComponentInParent<IExplodeInteractable>();
        if (interactable != nullptr && std::find(hit->begin(), hit->end(), interactable) == hit->end()) {
            hit->push_back(interactable);
        }
    }
    // Explode may destroy or deactivate colliders; the list is already taken.
    for (IExplodeInteractable* interactable : *hit) {
        interactable->Explode(data);
    }
}

}  // namespace Volley
