#pragma once

namespace Engine {
class PhysicsWorld;
}

namespace Volley {

// The physics layer of body parts: soldiers' ragdoll bones and vehicles'
// parts. Parts never collide with parts, so a soldier's limbs do not knock
// each other apart while animated and neighbours in a squad never tangle;
// they still hit the ground, props and the missile.
struct RagdollLayer {
    static constexpr int Layer = 8;

    // Makes the layer pass through itself in `world`; idempotent.
    static void Configure(Engine::PhysicsWorld& world);
    // The same for the current world, when there is one. Unit presenters do
    // this as they wake, so the rule holds wherever units are placed.
    static void ConfigureCurrentWorld();
};

}  // namespace Volley
