#include "presentation/RagdollLayer.h"

#include "engine/physics/PhysicsWorld.h"

namespace Volley {

void RagdollLayer::Configure(Engine::PhysicsWorld& world) {
    constexpr int Default = 0;
    world.SetLayerCollision(Layer, Layer, false);
    world.SetLayerCollision(AnimatedLayer, AnimatedLayer, false);
    world.SetLayerCollision(AnimatedLayer, Layer, false);
    world.SetLayerCollision(AnimatedLayer, Default, false);
}

void RagdollLayer::ConfigureCurrentWorld() {
    if (Engine::PhysicsWorld::HasCurrent()) {
        Configure(Engine::PhysicsWorld::Current());
    }
}

}  // namespace Volley
