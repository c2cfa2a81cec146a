#include "presentation/RagdollLayer.h"

#include "engine/physics/PhysicsWorld.h"

namespace Volley {

void RagdollLayer::Configure(Engine::PhysicsWorld& world) { world.SetLayerCollision(Layer, Layer, false); }

void RagdollLayer::ConfigureCurrentWorld() {
    if (Engine::PhysicsWorld::HasCurrent()) {
        Configure(Engine::PhysicsWorld::Current());
    }
}

}  // namespace Volley
