#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;

namespace detail {
struct BodyState;
}

// A simulated body. Its shape is made of the solid colliders on its object
// and children (those without a nearer rigidbody); its centre of mass is the
// volume-weighted centre of those colliders. Dynamic bodies are moved by the
// simulation, which writes their pose back to the transform after each step;
// moving the transform of a dynamic body teleports it. Kinematic bodies
// follow their transform every step and push dynamic bodies aside.
// Settings may be changed at any time; velocities and forces only act while
// the body is in a world (active and enabled).
class Rigidbody final : public Component {
public:
    static constexpr float DefaultMass = 1.0f;
    static constexpr float DefaultAngularDamping = 0.05f;

    Rigidbody();
    ~Rigidbody() override;

    // Kilograms, at least 1e-4.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    // Fraction of the velocity lost per second, 0..1.
    float LinearDamping() const { return _linearDamping; }
    float AngularDamping() const { return _angularDamping; }
    void SetDamping(float linear, float angular);

    // Metres per second. Setting it wakes the body.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    Vector3 WorldCenterOfMass() const;

    // Newtons at the centre of mass, acting during the next step.
    void AddForce(const Vector3& force);
    // Newton seconds at the centre of mass, changing the velocity at once.
    void AddImpulse(const Vector3& impulse);
    // Pushes the body away from `position` with an impulse of `force` that
    // falls off linearly to zero at `radius` (no fall-off when radius is 0).
    // It acts at the body's collider point nearest to `position` (the centre
    // of mass when `position` is inside), aimed from `position` lowered by
    // `upwardsModifier` metres, so bodies are lifted and tumble. Bodies not
    // in the world or kinematic are not pushed; sleeping ones wake.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f);

    bool IsSleeping() const;
    void WakeUp();

    // A body out of the simulation keeps its shape, settings and colliders
    // but is not stepped, meets nothing, is pushed by nothing and is found by
    // no query; it costs the world nothing per step. Putting it back in
    // (wakes it) places it at its transform's pose, with no heap work beyond
    // what the physics library itself does. Bodies are simulated by default.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    // Internal to the physics module.
    detail::BodyState* State() const { return _state.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void ApplySettings();
    // In a world, simulated and dynamic: forces and velocities act.
    bool Pushable() const { return _state != nullptr && _simulated && !_kinematic; }

    std::unique_ptr<detail::BodyState> _state;
    float _mass = DefaultMass;
    float _linearDamping = 0.0f;
    float _angularDamping = DefaultAngularDamping;
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    bool _kinematic = false;
    bool _simulated = true;
};

}  // namespace Engine
