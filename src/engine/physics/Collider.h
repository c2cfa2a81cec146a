#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
}

// Base of the collider components. The shape is built from the settings and
// the object's scale when the collider enters the world (on enable); changing
// a setting later rebuilds it and restarts its contacts. Scale changes made
// while it is in the world are not followed.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // Surface friction of a collider that stands on its own (not part of a
    // rigidbody's shape); a contact's friction is the product of both sides'.
    // Read when the collider enters the world.
    float Friction() const { return _friction; }
    void SetFriction(float friction) { _friction = friction; }

    // Offset of the shape in the object's local space (scaled with it).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The body this collider belongs to or follows; null when it is static
    // or not in a world.
    Rigidbody* AttachedRigidbody() const;
    bool IsInWorld() const { return _state != nullptr; }

    // World-space point of the collider nearest to `point`: `point` itself
    // when it lies inside (meshes have no inside).
    virtual Vector3 ClosestPoint(const Vector3& point) const = 0;

    // Internal to the physics module.
    detail::ColliderState* State() const { return _state.get(); }

protected:
    Collider();

    void OnEnable() final;
    void OnDisable() final;

    // Applies a change to the shape's settings, taking the collider out of
    // its world while the shape is rebuilt.
    template <class Change>
    void Reshape(Change&& change) {
        PhysicsWorld* world = LeaveWorld();
        change();
        EnterWorld(world);
    }
    // Absolute lossy scale of the object.
    Vector3 AbsoluteScale() const;
    // Nearest point of a solid ball to `point`: `point` itself inside it.
    static Vector3 ClosestPointOfBall(const Vector3& point, const Vector3& centre, float radius);

private:
    friend class PhysicsWorld;

    // Builds the Bullet shape for the given absolute scale into `state`;
    // false when there is nothing to build (an empty mesh).
    virtual bool BuildShape(detail::ColliderState& state, const Vector3& scale) const = 0;
    // Solid primitives join their rigidbody's shape; triggers and meshes
    // follow it on their own.
    virtual bool JoinsBody() const { return !_isTrigger; }

    PhysicsWorld* LeaveWorld();
    void EnterWorld(PhysicsWorld* world);

    std::unique_ptr<detail::ColliderState> _state;
    Vector3 _center{0.0f};
    bool _isTrigger = false;
    float _friction = 0.5f;
    bool _enabledInScene = false;  // between OnEnable and OnDisable
};

}  // namespace Engine
