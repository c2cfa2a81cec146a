/*
 * Switches a model's rigidbodies between rest and free flight. Rest takes them out of the
 * simulation and puts one box around the model's solid colliders in their place; Throw makes the
 * bodies dynamic and applies the explosion. Both gather bodies into the same scratch list, so
 * neither may be called from within the other's loop.
 */
#include "presentation/BodyParts.h"

#include <array>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "presentation/RagdollLayer.h"

namespace Volley {

namespace {

// Reused by every unit: the game runs on one thread, and throws come in
// bursts inside a frame.
std::vector<Engine::Rigidbody*>& BodyScratch() {
    static std::vector<Engine::Rigidbody*> bodies;
    return bodies;
}

// Grows `bounds` (in `unit`'s local space) by the corners of the collider's box.
void Encapsulate(Engine::Bounds& bounds, bool& empty, const Engine::Collider& collider,
                 const Engine::Transform& unit) {
    Engine::Bounds local = collider.LocalBounds();
    const Engine::Transform& part = collider.GetTransform();
    // Each bit of the counter picks one axis: corner 5, binary 101, takes the maximum x, the
    // minimum y and the maximum z.
    for (int corner = 0; corner < 8; ++corner) {
        Engine::Vector3 point{(corner & 1) != 0 ? local.Max.x : local.Min.x,
                              (corner & 2) != 0 ? local.Max.y : local.Min.y,
                              (corner & 4) != 0 ? local.Max.z : local.Min.z};
        Engine::Vector3 inUnit = unit.InverseTransformPoint(part.TransformPoint(point));
        // The first corner replaces the bounds, so their initial value never stretches the box.
        if (empty) {
            bounds = Engine::Bounds::At(inUnit);
            empty = false;
        } else {
            bounds.Encapsulate(inUnit);
        }
    }
}

}  // namespace

// Returns null when the model has no bodies, and then changes nothing.
Engine::BoxCollider* BodyParts::Rest(Engine::GameObject& unit, Engine::GameObject& model) {
    std::vector<Engine::Rigidbody*>& bodies = BodyScratch();
    bodies.clear();
    model.GetComponentsInChildren(bodies, true);
    if (bodies.empty()) {
        return nullptr;
    }
    std::vector<Engine::Collider*> colliders;
    model.GetComponentsInChildren(colliders, true);
    Engine::Bounds bounds;
    bool empty = true;
    for (const Engine::Collider* collider : colliders) {
        if (!collider->IsTrigger()) {
            Encapsulate(bounds, empty, *collider, unit.GetTransform());
        }
    }
    for (Engine::Rigidbody* body : bodies) {
        body->SetSimulated(false);
    }
    // With triggers only there is nothing to box in, but the bodies have already been put to rest.
    if (empty) {
        return nullptr;
    }
    Engine::GameObject& hitBox = unit.GetScene().CreateGameObject("HitBox", &unit.GetTransform());
    hitBox.SetLayer(RagdollLayer::AnimatedLayer);
    auto& box = hitBox.AddComponent<Engine::BoxCollider>();
    // The bounds are in the unit's local space, which is why the box hangs directly under the
    // unit.
    box.SetSize(bounds.Max - bounds.Min);
    box.SetCenter((bounds.Max + bounds.Min) * 0.5f);
    return &box;
}

void BodyParts::Throw(Engine::GameObject& root, const ExplosionData& data) {
    std::vector<Engine::Rigidbody*>& bodies = BodyScratch();
    bodies.clear();
    root.GetComponentsInChildren(bodies);
    for (Engine::Rigidbody* body : bodies) {
        // Off the animated layer, so that the falling part lands on the ground.
        if (body->GetGameObject().Layer() == RagdollLayer::AnimatedLayer) {
            body->GetGameObject().SetLayer(RagdollLayer::Layer);
        }
        // Dynamic before it wakes, so that it enters the simulation once.
        body->SetKinematic(false);
        body->SetSimulated(true);
        // Comes last, because a kinematic body does not respond to forces.
        body->AddExplosionForce(data.Force, data.Point, data.Radius, data.UpwardsModifier);
    }
}

}  // namespace Volley
