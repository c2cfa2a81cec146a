/*
 * Physics contacts and the missile's own line sweep both end in one stream, OnCollide, so a
 * listener handles a hit the same way whichever found it. The service drives the object: Spawn
 * shows and places it, Move carries it through the sweep, and Hide switches it off. Position,
 * Spawn, Hide and Move use the missile without a null test, so one must be set first, while
 * IsActive answers false without one.
 */
#include "strike/Missile.h"

#include "engine/content/ComponentDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "strike/MissileService.h"

namespace Volley {

ExplosionData Missile::GetExplosionData(const Engine::Vector3& point) const {
    ExplosionData data = _explosionData;
    data.Point = point;
    return data;
}

uint32_t Missile::SweepMask() const {
    const auto& world = GetContext().Get<Engine::PhysicsWorld>();
    int own = GetGameObject().Layer();
    uint32_t mask = 0;
    for (int layer = 0; layer < Engine::PhysicsWorld::LayerCount; ++layer) {
        // Asking the world's layer rules keeps the sweep to what the body itself would collide
        // with.
        if (layer != own && world.LayersCollide(own, layer)) {
            mask |= Engine::PhysicsWorld::LayerBit(layer);
        }
    }
    return mask;
}

void Missile::SweepTo(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    Engine::Transform& transform = GetTransform();
    Engine::RaycastHit hit;
    // Cast before the pose changes, because the line starts at the current position. An inactive
    // missile is still moved but reports nothing.
    bool crossed =
        GetGameObject().ActiveInHierarchy() &&
        GetContext().Get<Engine::PhysicsWorld>().Linecast(transform.Position(), position, SweepMask(), hit);
    transform.SetPositionAndRotation(position, rotation);
    if (!crossed) {
        return;
    }
    // Contacts is only a span over this member, and the next crossing overwrites it.
    _sweepContact = Engine::ContactPoint{hit.Point, hit.Normal, 0.0f};
    Engine::Collision collision;
    collision.OtherCollider = hit.HitCollider;
    collision.OtherRigidbody = hit.HitCollider != nullptr ? hit.HitCollider->AttachedRigidbody() : nullptr;
    collision.Contacts = std::span<const Engine::ContactPoint>(&_sweepContact, 1);
    OnCollide.OnNext(collision);
}

void Missile::Describe(Engine::ComponentDescription<Missile>& description) {
    description
        .Field<float>("_explosionData.Radius",
                      [](Missile& missile, float value) { missile._explosionData.Radius = value; })
        .Range(0, 1000);
    description
        .Field<float>("_explosionData.Force",
                      [](Missile& missile, float value) { missile._explosionData.Force = value; })
        .Range(0, 1000000);
    description
        .Field<float>("_explosionData.UpwardsModifier",
                      [](Missile& missile, float value) { missile._explosionData.UpwardsModifier = value; })
        .Range(-1000, 1000);
}

bool MissileService::IsActive() const {
    return _missile != nullptr && _missile->GetGameObject().ActiveSelf();
}

Engine::Vector3 MissileService::Position() const {
    return _missile->GetTransform().Position();
}

void MissileService::Spawn(const Engine::Transform& missileSpawnPoint) {
    _missile->GetGameObject().SetActive(true);
    // Placed directly and not by SweepTo, so the jump from the last flight's end reports no
    // crossing.
    _missile->GetTransform().SetPositionAndRotation(missileSpawnPoint.Position(),
                                                    missileSpawnPoint.Rotation());
}

void MissileService::Hide() {
    _missile->GetGameObject().SetActive(false);
}

void MissileService::Move(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    _missile->SweepTo(position, rotation);
}

}  // namespace Volley
