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
    physics.OverlapSphere(data.Point, data.Radius, _config.ExplosionLayer(), _colliders);
    _hit.clear();
    for (Engine::Collider* collider : _colliders) {
        auto* interactable = collider->GetGameObject().GetComponentInParent<IExplodeInteractable>();
        if (interactable != nullptr && std::find(_hit.begin(), _hit.end(), interactable) == _hit.end()) {
            _hit.push_back(interactable);
        }
    }
    // Explode may destroy or deactivate colliders; the list is already taken.
    for (IExplodeInteractable* interactable : _hit) {
        interactable->Explode(data);
    }
}

}  // namespace Volley
