#pragma once

namespace Engine {
class EngineContext;
class PhysicsWorld;
}  // namespace Engine

namespace Volley {

// The physics layers of body parts: soldiers' ragdoll bones and vehicles'
// parts. Parts never collide with parts, so a soldier's limbs do not knock
// each other apart and neighbours in a squad never tangle. While a unit
// lives its parts follow the figure on AnimatedLayer, which meets neither the
// default layer (ground, buildings, props) nor other parts: nothing may push
// them, and a thousand soldiers' feet would otherwise keep the physics busy
// against the ground every frame. The missile and the blasts still find them.
// Thrown parts move to Layer and fall onto the ground and the props.
struct RagdollLayer {
    static constexpr int Layer = 8;
    static constexpr int AnimatedLayer = 10;

    // Makes the layer pass through itself in `world`; idempotent.
    static void Configure(Engine::PhysicsWorld& world);
    // The same for the world of `context`, when it has one. Unit presenters
    // do this as they wake, so the rule holds wherever units are placed.
    static void ConfigureWorldOf(const Engine::EngineContext& context);
};

}  // namespace Volley
