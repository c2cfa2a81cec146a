#pragma once
#include "explosions/ExplosionData.h"

namespace Engine {
class GameObject;
}

namespace Volley {

// The rigid bodies of a unit's model: a soldier's ragdoll bones, a vehicle's parts.
struct BodyParts {
    // Makes every rigid body on `root` and below dynamic, then pushes it with
    // the explosion's impulse (bodies out of its reach only fall).
    static void Throw(Engine::GameObject& root, const ExplosionData& data);
};

}  // namespace Volley
