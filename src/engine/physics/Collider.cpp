/*
 * Carries a collider in and out of the physics world as it is enabled, disabled or reshaped. The
 * state pointer doubles as the mark of being in a world, while a separate flag remembers whether
 * the scene has the component enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Assert.h"
#include "engine/core/EngineContext.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/scene/Transform.h"

namespace Engine {

// The scene disables components before destroying them, and a world that
// dies first lets go of them, so nothing is left to undo here.
Collider::Collider() = default;

Collider::~Collider() {
    VOLLEY_ASSERT(_state == nullptr,
                  "a Collider was destroyed while still in a physics world: destroy it through the scene, "
                  "which disables it first");
}

void Collider::SetTrigger(bool trigger) {
    // Reshaping restarts contacts, so an unchanged value must not get that far.
    if (trigger != _isTrigger) {
        Reshape([&] { _isTrigger = trigger; });
    }
}

void Collider::SetCenter(const Vector3& center) {
    Reshape([&] { _center = center; });
}

Rigidbody* Collider::AttachedRigidbody() const {
    return _state != nullptr ? _state->Body : nullptr;
}

Vector3 Collider::AbsoluteScale() const {
    return glm::abs(GetTransform().LossyScale());
}

Vector3 Collider::ClosestPointOfBall(const Vector3& point, const Vector3& centre, float radius) {
    Vector3 offset = point - centre;
    float distance = Math::Magnitude(offset);
    // The comparison also covers a point at the centre, so the division never sees a zero
    // distance. With radius 2 around the origin, (5, 0, 0) gives (2, 0, 0).
    return distance <= radius ? point : centre + offset * (radius / distance);
}

void Collider::OnEnable() {
    // Set before entering, because EnterWorld turns away a collider without it.
    _enabledInScene = true;
    EnterWorld(nullptr);
}

void Collider::OnDisable() {
    _enabledInScene = false;
    LeaveWorld();
}

PhysicsWorld* Collider::LeaveWorld() {
    if (_state == nullptr) {
        return nullptr;
    }
    PhysicsWorld* world = _state->World;
    world->Remove(*this);
    return world;
}

void Collider::EnterWorld(PhysicsWorld* world) {
    // Lets a disabled collider take new settings through Reshape without entering a world.
    if (!_enabledInScene) {
        return;
    }
    if (world == nullptr) {
        world = GetContext().Find<PhysicsWorld>();
    }
    if (world != nullptr) {
        world->Add(*this);
    }
}

}  // namespace Engine
