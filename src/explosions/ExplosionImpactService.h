#pragma once
#include "engine/core/ScratchBuffer.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class Collider;
class PhysicsWorld;
}  // namespace Engine

namespace Volley {

class ExplosionImpactServiceConfig;
class IExplodeInteractable;

// Tells everything explodable within an explosion's reach that it exploded.
class ExplosionImpactService final {
public:
    // `physics` is the world whose bodies the blasts reach; it outlives the service.
    ExplosionImpactService(const ExplosionImpactServiceConfig& config, Engine::PhysicsWorld& physics)
        : _config(config), _physics(physics) {}

    // Every IExplodeInteractable owning a collider (on the collider's object or
    // its nearest ancestor that has one) inside the sphere on the configured
    // layers, triggers included, explodes once, in query order, before this
    // returns. Reuses its buffers: no allocation once they have grown.
    void ImpactWithExplosion(const ExplosionData& data);

private:
    const ExplosionImpactServiceConfig& _config;
    Engine::PhysicsWorld& _physics;
    // Empty outside ImpactWithExplosion: what the blast destroys leaves no
    // pointer behind.
    Engine::ScratchBuffer<Engine::Collider*> _colliders;
    Engine::ScratchBuffer<IExplodeInteractable*> _hit;
};

}  // namespace Volley
