/*
 * Checks what a body does with forces, poses and colliders: explosion impulses against worked
 * values, the exchange of poses with the transform, the joining of child colliders into one body,
 * and the ways of leaving the simulation. Poses travel both ways: a step writes a dynamic body's
 * pose to its transform, and a transform moved by the test is taken up by the next step. Explosion
 * velocities are read right after the call, before any step lets gravity change them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Vector3;
using PhysicsTesting::PhysicsFixture;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class RigidbodyTest : public PhysicsFixture {};

struct ExplosionCase {
    const char* Name;
    bool Box;  // a 2 x 1 x 1 box, otherwise a sphere of radius 0.5; both of mass 2 at the origin
    Vector3 Position;
    float Radius;
    float Force;
    float Upwards;
    Vector3 Velocity;         // impulse / mass
    Vector3 AngularVelocity;  // (q - centre) x impulse / inertia
};

// Hand-computed: q is the nearest collider point (the centre when the blast
// is inside), d = |q - p|, magnitude f (1 - d / r), direction from
// p - (0, u, 0) to q. Sphere inertia 0.4 m r^2 = 0.2; box inertia about x
// m (1^2 + 1^2) / 12 = 1/3.
const ExplosionCase ExplosionCases[] = {
    {"half way out along z", false, {0, 0, -3}, 5, 10, 0, {0, 0, 2.5f}, {0, 0, 0}},
    {"upwards modifier lifts and spins",
     false,
     {0, 0, -3},
     5,
     10,
     1,
     {0, 0.928477f, 2.321192f},
     {4.642383f, 0, 0}},
    {"fall-off from the side", false, {4, 0, 0}, 7, 14, 0, {-3.5f, 0, 0}, {0, 0, 0}},
    {"radius zero: full force at any distance", false, {0, 0, -100}, 0, 10, 0, {0, 0, 5}, {0, 0, 0}},
    {"inside: from the centre of mass", false, {0, 0.2f, 0}, 2, 8, 0, {0, -3.6f, 0}, {0, 0, 0}},
    {"inside with upwards modifier", false, {0.1f, 0, 0}, 1, 4, 0.5f, {-0.353009f, 1.765045f, 0}, {0, 0, 0}},
    {"at the centre: no direction", false, {0, 0, 0}, 2, 8, 0, {0, 0, 0}, {0, 0, 0}},
    {"beyond the radius", false, {0, 0, -3}, 2, 10, 0, {0, 0, 0}, {0, 0, 0}},
    {"exactly at the radius", false, {0, 0, -3}, 2.5f, 10, 0, {0, 0, 0}, {0, 0, 0}},
    {"off-centre point of a box tumbles it", true, {0, 3, 0.5f}, 5, 10, 0, {0, -2.5f, 0}, {7.5f, 0, 0}},
};

// The case with the upwards modifier, traced: q = (0, 0, -0.5) and d = 2.5, so the magnitude is 10
// (1 - 2.5 / 5) = 5. The direction from (0, -1, -3) to q is (0, 1, 2.5) / 2.693, giving the
// impulse (0, 1.857, 4.642), and half of that is the velocity. The spin about x is 0.5 * 1.857 /
// 0.2 = 4.642.
TEST_F(RigidbodyTest, ExplosionImpulseMatchesHandComputedValues) {
    for (const ExplosionCase& c : ExplosionCases) {
        Engine::Collider* collider = nullptr;
        if (c.Box) {
            collider = &Box(c.Name, {0, 0, 0}, {2, 1, 1});
        } else {
            collider = &Sphere(c.Name, {0, 0, 0}, 0.5f);
        }
        Engine::Rigidbody& body = Body(*collider, 2.0f);
        body.AddExplosionForce(c.Force, c.Position, c.Radius, c.Upwards);
        ExpectNear(body.Velocity(), c.Velocity, 1e-4f, c.Name);
        ExpectNear(body.AngularVelocity(), c.AngularVelocity, 1e-3f, c.Name);
        // Every case is built at the origin, so the finished body leaves the world before the next
        // one is placed there.
        collider->GetGameObject().SetActive(false);
    }
}

TEST_F(RigidbodyTest, BodiesOutOfTheWorldOrKinematicAreNotPushed) {
    const std::pair<const char*, std::function<void(Engine::Rigidbody&)>> ways[] = {
        {"object deactivated", [](Engine::Rigidbody& b) { b.GetGameObject().SetActive(false); }},
        {"rigidbody disabled", [](Engine::Rigidbody& b) { b.SetEnabled(false); }},
        {"kinematic", [](Engine::Rigidbody& b) { b.SetKinematic(true); }},
        {"out of the simulation", [](Engine::Rigidbody& b) { b.SetSimulated(false); }},
    };
    for (const auto& [name, makeInert] : ways) {
        Engine::Rigidbody& body = Body(Sphere(name, {0, 0, 0}, 0.5f), 2.0f);
        // Applied before the blast, so the push meets a body that is already inert in one of the
        // four ways.
        makeInert(body);
        body.AddExplosionForce(10.0f, {0, 0, -3}, 5.0f, 0.0f);
        // Back in the world (and dynamic), it must not carry a stored push.
        body.GetGameObject().SetActive(true);
        // All four states are restored in every round, so the loop does not need to know which one
        // was changed; setting a state that already holds must do no harm.
        body.SetEnabled(true);
        body.SetKinematic(false);
        body.SetSimulated(true);
        // Compared exactly: a push that was stored and applied on return, however small, would
        // show here.
        EXPECT_EQ(body.Velocity(), Vector3(0.0f)) << name;
        body.GetGameObject().SetActive(false);
    }
}

// A resting body is nowhere in the world: it does not fall, meets nothing
// and no query finds it; woken, it starts where its transform has gone.
TEST_F(RigidbodyTest, ABodyOutOfTheSimulationIsInvisibleUntilWokenWhereItsTransformIs) {
    Ground();
    Engine::SphereCollider& ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    Engine::Rigidbody& body = Body(ball, 1.0f, true);
    body.SetSimulated(false);
    Engine::Rigidbody& faller = Body(Sphere("Faller", {0, 4, 0}, 0.4f));
    PhysicsTesting::ContactProbe& probe = Probe(faller);
    // Made dynamic while it is out of the simulation. The change must not bring it back in, or the
    // ball would start to fall during the steps below.
    body.SetKinematic(false);
    // Sixty steps are 1.2 seconds. The faller needs about 0.86 seconds to drop the 3.6 m to the
    // ground, and its path leads straight through the ball's place at y = 2.
    Step(60);
    EXPECT_EQ(Position(ball), Vector3(0, 2, 0));   // no gravity while resting
    EXPECT_NEAR(Position(faller).y, 0.4f, 0.05f);  // straight through it onto the ground
    for (const PhysicsTesting::HeardCollision& heard : probe.Enters) {
        EXPECT_NE(heard.Other, &ball);
    }
    std::vector<Engine::Collider*> found;
    physics.OverlapSphere({0, 2, 0}, 1.0f, Engine::PhysicsWorld::AllLayers, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), &ball), 0);
    Engine::RaycastHit hit;
    EXPECT_FALSE(physics.Linecast({-5, 2, 5}, {5, 2, 5}, Engine::PhysicsWorld::AllLayers, hit));

    ball.GetTransform().SetPosition({0, 2, 5});
    body.SetSimulated(true);
    // No step or sync comes between waking and this cast, so SetSimulated itself has to put the
    // body where the transform is now, at z = 5.
    ASSERT_TRUE(physics.Linecast({-5, 2, 5}, {5, 2, 5}, Engine::PhysicsWorld::AllLayers, hit));
    EXPECT_EQ(hit.HitCollider, &ball);
    body.AddExplosionForce(10.0f, {0, 2, 3}, 5.0f, 0.0f);
    // The nearest point of the ball is at z = 4.5, 1.5 from the blast, so the impulse is 10 (1 -
    // 1.5 / 5) = 7 along z. A body that had kept its old place at z = 0 would be pushed the other
    // way.
    EXPECT_GT(body.Velocity().z, 0.0f);
    Step(60);
    EXPECT_LT(Position(ball).y, 1.0f);  // it fell onto the ground
    EXPECT_GT(Position(ball).z, 5.0f);
    // Out again and destroyed at once: the world lets go of it cleanly.
    body.SetSimulated(false);
    scene.Destroy(ball.GetGameObject());
    scene.ProcessDestroyed();
    Step();
}

TEST_F(RigidbodyTest, ExplosionWakesASleepingBody) {
    Ground();
    Engine::Rigidbody& body = Body(Sphere("Ball", {0, 0.5f, 0}, 0.5f));
    for (int i = 0; i < 500 && !body.IsSleeping(); ++i) {
        Step();
    }
    ASSERT_TRUE(body.IsSleeping());
    // The blast comes from behind at the ball's height, and the upwards modifier adds a lift, so
    // the single step below must move the ball along both z and y.
    body.AddExplosionForce(10.0f, {0, 0.5f, -2}, 5.0f, 1.0f);
    // Awake as soon as the force is applied, without waiting for a step.
    EXPECT_FALSE(body.IsSleeping());
    Step();
    EXPECT_GT(Position(body).z, 0.0f);
    EXPECT_GT(Position(body).y, 0.5f);
}

TEST_F(RigidbodyTest, DynamicBodyWritesItsPoseBackAfterEachStep) {
    Engine::Rigidbody& body = Body(Sphere("Ball", {1, 0, 2}, 0.5f));
    // The position uses the velocity already updated in this step: 9.81 * 0.02 = 0.196 m/s, then
    // 0.196 * 0.02 = 0.0039 m. Moving first and accelerating afterwards would leave the ball where
    // it was.
    Step();
    // One semi-implicit Euler step: v = g dt, then x = v dt.
    ExpectNear(Position(body), {1, -9.81f * 0.02f * 0.02f, 2}, 1e-6f, "after one step");
    ExpectNear(body.Velocity(), {0, -9.81f * 0.02f, 0}, 1e-5f, "velocity");
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Engine::Rigidbody& body = Body(Sphere("Ball", {0, 0, 0}, 0.5f));
    body.SetVelocity({1, 0, 0});
    Step();
    // For a dynamic body this is a jump and not a motion. Taken as a motion, about 10 m in 0.02 s
    // would give it some 500 m/s; instead it keeps 1 m/s and moves 0.02 m on from the new place.
    body.GetTransform().SetPosition({10, 5, 0});
    Step();
    EXPECT_NEAR(Position(body).x, 10.0f + 0.02f, 1e-4f);
    // This is the second step under gravity, so the ball drops 2 * 9.81 * 0.0004 = 0.0078 m in it,
    // which the tolerance of 0.01 covers.
    EXPECT_NEAR(Position(body).y, 5.0f, 0.01f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Engine::Rigidbody& pusher = Body(Box("Pusher", {0, 0, 0}, {1, 1, 1}), 1.0f, true);
    Engine::Rigidbody& ball = Body(Sphere("Ball", {1.2f, 0, 0}, 0.5f));
    PhysicsTesting::ContactProbe& probe = Probe(pusher);
    // Without gravity the ball stays in the pusher's path instead of falling out of it before the
    // gap of 0.2 is closed.
    physics.SetGravity({0, 0, 0});
    for (int i = 1; i <= 20; ++i) {
        pusher.GetTransform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_NEAR(Position(pusher).x, 1.0f, 1e-6f);
    EXPECT_NEAR(pusher.Velocity().x, 0.05f / 0.02f, 1e-3f);
    // The pusher's face ends at x = 1.5, so a ball of radius 0.5 pushed clear of it is at 2 or
    // beyond; 0.05 is allowed for overlap.
    EXPECT_GT(Position(ball).x, 1.95f);
    EXPECT_GT(ball.Velocity().x, 0.0f);
    ASSERT_EQ(probe.Enters.size(), 1u);
    EXPECT_EQ(probe.Enters[0].OtherBody, &ball);
    ASSERT_FALSE(probe.Enters[0].Contacts.empty());
    // The normal points from the ball towards the pusher that hears the contact, so along -x.
    EXPECT_NEAR(probe.Enters[0].Contacts[0].Normal.x, -1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, CollidersAddedInAnyOrderFormOneBodyWeightedByVolume) {
    // Child boxes of volume 1 at x = -1 and of volume 8 at x = 2: the centre
    // of mass lies at (-1 * 1 + 2 * 8) / 9.
    for (bool bodyFirst : {true, false}) {
        Engine::GameObject& root = Object(bodyFirst ? "body first" : "colliders first", {0, 5, 0});
        if (bodyFirst) {
            root.AddComponent<Engine::Rigidbody>();
        }
        Engine::GameObject& small = scene.CreateGameObject("Small", &root.GetTransform());
        small.GetTransform().SetLocalPosition({-1, 0, 0});
        auto& smallBox = small.AddComponent<Engine::BoxCollider>();
        Engine::GameObject& large = scene.CreateGameObject("Large", &root.GetTransform());
        large.GetTransform().SetLocalPosition({2, 0, 0});
        auto& largeBox = large.AddComponent<Engine::BoxCollider>();
        largeBox.SetSize({2, 2, 2});
        // In this round the body comes last and has to gather the colliders already below it; in
        // the other, each new collider has to find the body above it.
        if (!bodyFirst) {
            root.AddComponent<Engine::Rigidbody>();
        }
        auto* body = root.GetComponent<Engine::Rigidbody>();
        EXPECT_EQ(smallBox.AttachedRigidbody(), body) << root.Name();
        EXPECT_EQ(largeBox.AttachedRigidbody(), body) << root.Name();
        ExpectNear(body->WorldCenterOfMass(), {15.0f / 9.0f, 5, 0}, 1e-4f, root.Name().c_str());

        // The pose written back is the object's, not the centre of mass's.
        Step();
        EXPECT_NEAR(root.GetTransform().Position().x, 0.0f, 1e-5f) << root.Name();
        // Both rounds build at the same place, so the first compound leaves the world before the
        // second is stepped there.
        root.SetActive(false);
    }
}

TEST_F(RigidbodyTest, DisablingTheRigidbodyLeavesItsCollidersStatic) {
    Engine::SphereCollider& ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    Engine::Rigidbody& body = Body(ball);
    body.SetEnabled(false);
    EXPECT_EQ(ball.AttachedRigidbody(), nullptr);
    // Disabling the component detaches the collider but leaves it in the world as a static one,
    // whereas SetSimulated(false) hides the body from queries as well.
    EXPECT_TRUE(ball.IsInWorld());
    Step(10);
    EXPECT_EQ(Position(ball), Vector3(0, 2, 0));
    body.SetEnabled(true);
    EXPECT_EQ(ball.AttachedRigidbody(), &body);
    Step(10);
    EXPECT_LT(Position(ball).y, 2.0f);
}

}  // namespace
