/*
 * Switches off the collision pairs of the two body-part layers in a physics world.
 */
#include "presentation/RagdollLayer.h"

#include "engine/core/EngineContext.h"
#include "engine/physics/PhysicsWorld.h"

namespace Volley {

void RagdollLayer::Configure(Engine::PhysicsWorld& world) {
    constexpr int Default = 0;
    // Layer against Default is deliberately not among these pairs: switching it off would drop
    // thrown parts through the ground.
    world.SetLayerCollision(Layer, Layer, false);
    world.SetLayerCollision(AnimatedLayer, AnimatedLayer, false);
    world.SetLayerCollision(AnimatedLayer, Layer, false);
    world.SetLayerCollision(AnimatedLayer, Default, false);
}

void RagdollLayer::ConfigureWorldOf(const Engine::EngineContext& context) {
    if (Engine::PhysicsWorld* world = context.Find<Engine::PhysicsWorld>()) {
        Configure(*world);
    }
}

}  // namespace Volley
