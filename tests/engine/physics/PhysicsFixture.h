/*
 * Builds small physics scenes for tests. The helpers create a named object on a layer, put a
 * collider on it, then add a body or a recording listener to that same object, and each returns a
 * reference the test goes on using. Clock and world are constructed first, then registered with
 * the context that the scene is built from. Nothing is simulated until Step is called, so a test
 * decides exactly how much time passes between two checks.
 */
#pragma once
// A scene with a clock and a physics world, stepped by hand, plus a listener
// component that records what it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace PhysicsTesting {

using Engine::Vector3;

// Contacts are copied into a vector so that a test can read them after the callback has returned.
// The collider and the body are plain pointers and must not be followed once their objects are
// destroyed.
struct HeardCollision {
    Engine::Collider* Other;
    Engine::Rigidbody* OtherBody;
    std::vector<Engine::ContactPoint> Contacts;
    Vector3 RelativeVelocity;
};

class ContactProbe : public Engine::Component, public Engine::ICollisionListener {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Enters.push_back({collision.OtherCollider,
                          collision.OtherRigidbody,
                          {collision.Contacts.begin(), collision.Contacts.end()},
                          collision.RelativeVelocity});
        // Runs after the contact is recorded, so Enters already holds it even when the hook
        // deactivates or destroys objects.
        if (WhenEntered) {
            WhenEntered(collision);
        }
    }
    void OnCollisionExit(Engine::Collider& other) override { Exits.push_back(&other); }
    void OnTriggerEnter(Engine::Collider& other) override { TriggerEnters.push_back(&other); }
    void OnTriggerExit(Engine::Collider& other) override { TriggerExits.push_back(&other); }

    std::vector<HeardCollision> Enters;
    std::vector<Engine::Collider*> Exits;
    std::vector<Engine::Collider*> TriggerEnters;
    std::vector<Engine::Collider*> TriggerExits;
    std::function<void(const Engine::Collision&)> WhenEntered;
};

class PhysicsFixture : public ::testing::Test {
protected:
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            physics.Step(time.FixedDelta());
        }
    }

    Engine::GameObject& Object(const std::string& name, const Vector3& position, int layer = 0) {
        Engine::GameObject& object = scene.CreateGameObject(name);
        // Layer and position are set before Box or Sphere adds its collider, so the collider is
        // created on an object that is already in its final place.
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        return object;
    }

    Engine::BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size,
                             int layer = 0) {
        auto& box = Object(name, position, layer).AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    Engine::SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius,
                                   int layer = 0) {
        auto& sphere = Object(name, position, layer).AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }

    // A 20 x 1 x 20 box whose top face is at y = 0.
    Engine::BoxCollider& Ground(int layer = 0) {
        return Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, layer);
    }

    static Engine::Rigidbody& Body(Engine::Collider& collider, float mass = 1.0f, bool kinematic = false) {
        auto& body = collider.GetGameObject().AddComponent<Engine::Rigidbody>();
        body.SetMass(mass);
        body.SetKinematic(kinematic);
        return body;
    }

    static ContactProbe& Probe(Engine::Component& on) {
        return on.GetGameObject().AddComponent<ContactProbe>();
    }

    static Vector3 Position(Engine::Component& component) { return component.GetTransform().Position(); }

    Engine::Time time;
    Engine::PhysicsWorld physics;
    Engine::EngineContext context;
    // Exists for its initializer: the comma expression calls Provide and then yields true. Members
    // are initialized in declaration order, so this runs after time, physics and context exist and
    // before scene is built. Moving it below scene would build the scene on a context with no
    // services in it.
    bool provided = (context.Provide(time, physics), true);
    // Last, so that its objects leave the world before the world goes.
    Engine::Scene scene{context};
};

}  // namespace PhysicsTesting
