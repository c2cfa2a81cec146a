#pragma once
#include "explosions/ExplosionData.h"

namespace Engine {
class BoxCollider;
class GameObject;
}  // namespace Engine

namespace Volley {

// The rigid bodies of a unit's model: a soldier's ragdoll bones, a vehicle's parts.
struct BodyParts {
    // Takes every rigid body on `model` and below out of the simulation and
    // gives `unit` one box collider on RagdollLayer::AnimatedLayer around the
    // parts as they stand, which the missile and the blasts meet while the
    // unit lives: the world then carries one collider per unit instead of
    // one body per part. Returns the box, or null when the model has no
    // bodies. Call it before the parts are enabled (from the unit's Awake)
    // so that they never enter the simulation.
    static Engine::BoxCollider* Rest(Engine::GameObject& unit, Engine::GameObject& model);

    // Puts every rigid body on `root` and below back into the simulation,
    // makes it dynamic, then pushes it with the explosion's impulse (bodies
    // out of its reach only fall).
    static void Throw(Engine::GameObject& root, const ExplosionData& data);
};

}  // namespace Volley
