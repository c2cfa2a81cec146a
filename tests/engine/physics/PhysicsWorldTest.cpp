/*
 * Runs small scenes step by step and checks how bodies fall, rest and meet, and which enter and
 * exit reports their listeners get. Dynamic bodies are driven by gravity; kinematic ones are moved
 * through their transform between steps. Probes are attached before the step that makes contact,
 * and their recorded lists are then compared with what should have happened. The last two tests
 * build worlds and scenes of their own, one to compare two separate runs and one to destroy a
 * world before its components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Vector3;
using PhysicsTesting::ContactProbe;
using PhysicsTesting::PhysicsFixture;

class PhysicsWorldTest : public PhysicsFixture {
protected:
    // Moves a kinematic body down by `step` metres per fixed step.
    void Lower(Engine::Rigidbody& body, float step, int steps) {
        // The transform moves before each step, so the step sees the motion as a velocity: 0.1 m
        // in a step of 0.02 s is 5 m/s. A negative step lifts the body.
        for (int i = 0; i < steps; ++i) {
            body.GetTransform().Translate({0, -step, 0});
            Step();
        }
    }
};

TEST_F(PhysicsWorldTest, DynamicSphereFallsOntoABoxOrAMeshAndComesToRest) {
    for (bool mesh : {false, true}) {
        Engine::Collider* ground = nullptr;
        if (mesh) {
            auto& floor = Object("Floor", {0, 0, 0}).AddComponent<Engine::MeshCollider>();
            floor.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
            ground = &floor;
        } else {
            ground = &Ground();
        }
        const char* name = mesh ? "mesh" : "box";
        Engine::SphereCollider& ball = Sphere("Ball", {1, 3, -2}, 0.5f);
        Engine::Rigidbody& body = Body(ball);
        ContactProbe& probe = Probe(ball);
        // Stops as soon as the body sleeps. The cap of 400 steps, 8 seconds of simulated time,
        // keeps a body that never settles from hanging the test; the check after the loop then
        // fails instead.
        for (int i = 0; i < 400 && !body.IsSleeping(); ++i) {
            Step();
        }
        EXPECT_TRUE(body.IsSleeping()) << name;
        EXPECT_NEAR(Position(ball).y, 0.5f, 0.02f) << name;
        EXPECT_NEAR(Position(ball).x, 1.0f, 1e-3f) << name;
        EXPECT_NEAR(Position(ball).z, -2.0f, 1e-3f) << name;
        // Settling does not make the contact flicker.
        ASSERT_EQ(probe.Enters.size(), 1u) << name;
        EXPECT_TRUE(probe.Exits.empty()) << name;
        EXPECT_EQ(probe.Enters[0].Other, ground) << name;
        // The ground has a collider but no Rigidbody, so there is no other body to report.
        EXPECT_EQ(probe.Enters[0].OtherBody, nullptr) << name;
        // Met at about sqrt(2 g 2.5) m/s: the ground rises towards the ball.
        EXPECT_NEAR(probe.Enters[0].RelativeVelocity.y, 7.0f, 0.3f) << name;
        // Both rounds use the same place, so the first ground and ball leave the world before the
        // second pair is built; otherwise the new ball would meet two floors.
        ground->GetGameObject().SetActive(false);
        ball.GetGameObject().SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedIntoStaticGroundReportsTheContactPoint) {
    Engine::BoxCollider& ground = Ground();
    Engine::SphereCollider& missile = Sphere("Missile", {3, 0.65f, -2}, 0.5f);
    Engine::Rigidbody& body = Body(missile, 1.0f, true);
    ContactProbe& missileProbe = Probe(missile);
    ContactProbe& groundProbe = Probe(ground);

    Lower(body, 0.1f, 1);  // centre at 0.55: still 5 cm above
    EXPECT_TRUE(missileProbe.Enters.empty());
    Lower(body, 0.1f, 1);  // centre at 0.45: 5 cm into the ground
    ASSERT_EQ(missileProbe.Enters.size(), 1u);
    const auto& heard = missileProbe.Enters[0];
    EXPECT_EQ(heard.Other, &ground);
    EXPECT_EQ(heard.OtherBody, nullptr);
    ASSERT_FALSE(heard.Contacts.empty());
    EXPECT_NEAR(heard.Contacts[0].Point.x, 3.0f, 1e-3f);
    // The ball's lowest point is at y = -0.05 and the ground's face at 0. The tolerance equals
    // that overlap, so the reported point may lie on either surface or between them.
    EXPECT_NEAR(heard.Contacts[0].Point.y, 0.0f, 0.05f);
    EXPECT_NEAR(heard.Contacts[0].Point.z, -2.0f, 1e-3f);
    // Normals point from the other collider towards the listener: up for the missile here, and
    // down for the ground below.
    EXPECT_NEAR(heard.Contacts[0].Normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(heard.Contacts[0].Separation, -0.05f, 0.01f);
    // Relative velocity is the other side's minus the listener's own. The missile moves at -0.1 /
    // 0.02 = -5 m/s and the ground stands still, so the missile hears 0 - (-5) = 5 and the ground
    // hears -5.
    EXPECT_NEAR(heard.RelativeVelocity.y, 5.0f, 1e-3f);

    // The ground hears the same contact from its side.
    ASSERT_EQ(groundProbe.Enters.size(), 1u);
    EXPECT_EQ(groundProbe.Enters[0].Other, &missile);
    EXPECT_EQ(groundProbe.Enters[0].OtherBody, &body);
    ASSERT_FALSE(groundProbe.Enters[0].Contacts.empty());
    EXPECT_NEAR(groundProbe.Enters[0].Contacts[0].Normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(groundProbe.Enters[0].RelativeVelocity.y, -5.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, EnterFiresOncePerPairUntilThePairSeparates) {
    Engine::BoxCollider& ground = Ground();
    Engine::SphereCollider& missile = Sphere("Missile", {0, 0.6f, 0}, 0.5f);
    Engine::Rigidbody& body = Body(missile, 1.0f, true);
    ContactProbe& probe = Probe(missile);

    // The centre goes from 0.6 down to 0.3 and overlaps the ground once it is below 0.5, so
    // several steps pass in contact while only the first may report an enter.
    Lower(body, 0.05f, 6);  // into the ground and deeper
    EXPECT_EQ(probe.Enters.size(), 1u);
    EXPECT_TRUE(probe.Exits.empty());
    // Lifts the centre to 0.8, which leaves 0.3 between ball and ground, enough to end the pair.
    Lower(body, -0.5f, 1);  // lifted clear
    ASSERT_EQ(probe.Exits.size(), 1u);
    EXPECT_EQ(probe.Exits[0], &ground);
    Lower(body, 0.5f, 1);  // back in
    EXPECT_EQ(probe.Enters.size(), 2u);
}

TEST_F(PhysicsWorldTest, LayerMatrixTurnsOffAPair) {
    Ground(3);
    // Turned off before and after the bodies exist.
    Engine::SphereCollider& early = Sphere("Early", {-2, 1, 0}, 0.5f, 5);
    physics.SetLayerCollision(3, 5, false);
    Engine::SphereCollider& late = Sphere("Late", {2, 1, 0}, 0.5f, 6);
    Engine::SphereCollider& meeting = Sphere("Meeting", {0, 1, 0}, 0.5f, 4);
    Body(early);
    Body(late);
    Body(meeting);
    // The layers are given in the opposite order to the call above, and 3 and 5 are read back
    // swapped below: a pair of layers has no order.
    physics.SetLayerCollision(6, 3, false);
    ContactProbe& probe = Probe(early);
    Step(60);
    // Nothing stops Early and Late: 60 steps are 1.2 seconds, in which a free fall covers about 7
    // m. Meeting is on a layer that still collides and comes to rest on the ground.
    EXPECT_LT(Position(early).y, -1.0f);
    EXPECT_LT(Position(late).y, -1.0f);
    EXPECT_NEAR(Position(meeting).y, 0.5f, 0.05f);
    EXPECT_TRUE(probe.Enters.empty());
    EXPECT_FALSE(physics.LayersCollide(5, 3));
    EXPECT_TRUE(physics.LayersCollide(4, 3));

    // Moving an object to a layer that does not meet the ground drops it.
    meeting.GetGameObject().SetLayer(5);
    // The ball may have fallen asleep on the ground, and a sleeping body is not moved, so it is
    // woken to let the new layer take effect.
    meeting.GetComponent<Engine::Rigidbody>()->WakeUp();
    Step(30);
    EXPECT_LT(Position(meeting).y, 0.0f);
}

TEST_F(PhysicsWorldTest, DeactivatingAnObjectStopsItsContacts) {
    Engine::BoxCollider& ground = Ground();
    Engine::SphereCollider& missile = Sphere("Missile", {0, 0.45f, 0}, 0.5f);
    Body(missile, 1.0f, true);
    ContactProbe& probe = Probe(missile);
    ContactProbe& groundProbe = Probe(ground);
    // The missile already overlaps the ground by 0.05 and never moves, so a single step is enough
    // to report the pair.
    Step();
    ASSERT_EQ(probe.Enters.size(), 1u);

    missile.GetGameObject().SetActive(false);
    Step(5);
    EXPECT_FALSE(missile.IsInWorld());
    // Leaving the world by deactivation is not reported as an exit, neither to the object that
    // left nor to the one that stayed.
    EXPECT_TRUE(probe.Exits.empty());
    EXPECT_TRUE(groundProbe.Exits.empty());
    std::vector<Engine::Collider*> found;
    // The ground is 0.45 below this centre, out of reach of a radius of 0.1, so an empty result
    // speaks for the missile alone.
    physics.OverlapSphere({0, 0.45f, 0}, 0.1f, Engine::PhysicsWorld::AllLayers, found);
    EXPECT_TRUE(found.empty());

    // Back again, the pair starts afresh.
    missile.GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(probe.Enters.size(), 2u);
    EXPECT_EQ(groundProbe.Enters.size(), 2u);
}

TEST_F(PhysicsWorldTest, DeactivatingTheGroundLetsARestingBodyFall) {
    Engine::BoxCollider& ground = Ground();
    Engine::SphereCollider& ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    Engine::Rigidbody& body = Body(ball);
    for (int i = 0; i < 500 && !body.IsSleeping(); ++i) {
        Step();
    }
    ASSERT_TRUE(body.IsSleeping());
    // Nothing here wakes the ball by hand, so removing its support has to do it; a body left
    // asleep would hang in the air.
    ground.GetGameObject().SetActive(false);
    Step(30);
    EXPECT_LT(Position(ball).y, 0.0f);
}

TEST_F(PhysicsWorldTest, TriggersReportEnterAndExitWithoutPushing) {
    Engine::BoxCollider& zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
    zone.SetTrigger(true);
    Engine::SphereCollider& ball = Sphere("Ball", {0, 1.0f, 0}, 0.25f);
    Body(ball);
    ContactProbe& zoneProbe = Probe(zone);
    ContactProbe& ballProbe = Probe(ball);
    Step(50);  // one second of free fall
    // Stepping overshoots the exact fall a little: 50 steps of 0.02 s give 9.81 * 0.0004 * 1275 =
    // 5.003 m against 4.905 m. The tolerance of 0.1 just covers that gap of 0.098, so a larger
    // step would need a wider one.
    EXPECT_NEAR(Position(ball).y, 1.0f - 0.5f * 9.81f, 0.1f);
    ASSERT_EQ(zoneProbe.TriggerEnters.size(), 1u);
    EXPECT_EQ(zoneProbe.TriggerEnters[0], &ball);
    ASSERT_EQ(ballProbe.TriggerEnters.size(), 1u);
    EXPECT_EQ(ballProbe.TriggerEnters[0], &zone);
    ASSERT_EQ(zoneProbe.TriggerExits.size(), 1u);
    // A trigger pair is reported through the trigger callbacks alone and must not also arrive as a
    // collision.
    EXPECT_TRUE(zoneProbe.Enters.empty());
}

TEST_F(PhysicsWorldTest, TriggerUnderABodyFollowsItAndNamesIt) {
    Engine::BoxCollider& ground = Ground();
    Engine::SphereCollider& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    Engine::Rigidbody& body = Body(ball);
    Engine::GameObject& sensorObject = scene.CreateGameObject("Sensor", &ball.GetTransform());
    auto& sensor = sensorObject.AddComponent<Engine::SphereCollider>();
    sensor.SetRadius(1.0f);
    sensor.SetTrigger(true);
    ContactProbe& groundProbe = Probe(ground);
    EXPECT_EQ(sensor.AttachedRigidbody(), &body);
    // The sensor reaches the ground once the ball is within half a metre of
    // it; contacts are found at the poses before the step's motion.
    for (int i = 0; i < 100 && groundProbe.TriggerEnters.empty(); ++i) {
        Step();
    }
    ASSERT_EQ(groundProbe.TriggerEnters.size(), 1u);
    EXPECT_EQ(groundProbe.TriggerEnters[0], &sensor);
    EXPECT_LT(Position(ball).y, 1.0f);
    // After falling 2 m the ball does about 6.3 m/s, or 0.125 m a step. It can be one step past y
    // = 1 when the overlap is found and moves once more in that step, which leaves it at about
    // 0.75 at worst.
    EXPECT_GT(Position(ball).y, 0.7f);
    std::vector<Engine::Collider*> found;
    // The point is 0.8 from the ball's centre, inside the sensor's radius of 1 but outside the
    // ball's 0.5, so only the sensor may be found, and only if it has followed the ball down.
    physics.OverlapSphere(Position(ball) + Vector3{0.8f, 0, 0}, 0.05f, Engine::PhysicsWorld::AllLayers,
                          found);
    EXPECT_EQ(found, std::vector<Engine::Collider*>{&sensor});
}

TEST_F(PhysicsWorldTest, ListenersMayDeactivateAndDestroyDuringDelivery) {
    Ground();
    // Both land in the same step; A's listener hides B and destroys itself.
    Engine::SphereCollider& a = Sphere("A", {-2, 0.6f, 0}, 0.5f);
    Engine::SphereCollider& b = Sphere("B", {2, 0.6f, 0}, 0.5f);
    Body(a);
    Body(b);
    ContactProbe& probeA = Probe(a);
    ContactProbe& probeB = Probe(b);
    // B's report from the same step is still to come when this runs. Hiding B must cancel it, and
    // destroying A must not upset the delivery in progress.
    probeA.WhenEntered = [&](const Engine::Collision&) {
        b.GetGameObject().SetActive(false);
        scene.Destroy(a.GetGameObject());
    };
    for (int i = 0; i < 20 && probeA.Enters.empty(); ++i) {
        Step();
    }
    ASSERT_EQ(probeA.Enters.size(), 1u);
    EXPECT_TRUE(probeB.Enters.empty());
    // The destroyed object goes away here, so probeA and a must not be used from this point on.
    scene.ProcessDestroyed();
    Step(10);
    b.GetGameObject().SetActive(true);
    Step(10);
    EXPECT_EQ(probeB.Enters.size(), 1u);
}

TEST_F(PhysicsWorldTest, ListenerOnTheRigidbodyHearsItsChildColliders) {
    Engine::BoxCollider& ground = Ground();
    Engine::GameObject& root = Object("Crate", {0, 1, 0});
    Engine::GameObject& child = scene.CreateGameObject("Shell", &root.GetTransform());
    child.AddComponent<Engine::BoxCollider>();
    root.AddComponent<Engine::Rigidbody>();
    // The root has the body but no collider, and the child has the collider but no body. One
    // contact of the child's box has to reach the listeners on both objects, once each.
    ContactProbe& rootProbe = root.AddComponent<ContactProbe>();
    ContactProbe& childProbe = child.AddComponent<ContactProbe>();
    Step(50);
    ASSERT_EQ(rootProbe.Enters.size(), 1u);
    EXPECT_EQ(rootProbe.Enters[0].Other, &ground);
    EXPECT_EQ(childProbe.Enters.size(), 1u);
}

TEST_F(PhysicsWorldTest, SameSceneGivesTheSameSimulation) {
    auto run = [](std::vector<Vector3>& poses) {
        // Declared before the scene, so that it is destroyed after it, as in the fixture.
        Engine::PhysicsWorld world;
        Engine::Scene scene;
        scene.Context().Provide(world);
        auto& ground = scene.CreateGameObject("Ground").AddComponent<Engine::BoxCollider>();
        ground.SetSize({20, 1, 20});
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        std::vector<Engine::Rigidbody*> bodies;
        for (int i = 0; i < 20; ++i) {
            auto& object = scene.CreateGameObject("Crate");
            // A loose pile: crates 1.1 apart leave gaps of 0.1, and the shifts of 0, 0.3 or 0.6 in
            // x and 0 or 0.2 in z make them land off centre. That gives many contacts whose order
            // could change the outcome.
            object.GetTransform().SetPosition(
                {0.3f * static_cast<float>(i % 3), 0.5f + 1.1f * i, 0.2f * (i % 2)});
            object.AddComponent<Engine::BoxCollider>();
            bodies.push_back(&object.AddComponent<Engine::Rigidbody>());
        }
        for (int i = 0; i < 150; ++i) {
            world.Step(0.02f);
        }
        for (auto* body : bodies) {
            poses.push_back(body->GetTransform().Position());
        }
    };
    std::vector<Vector3> first;
    std::vector<Vector3> second;
    run(first);
    run(second);
    // Compared for exact equality, without a tolerance: even a difference in rounding between the
    // runs counts as a failure.
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsWorldTest, ComponentsOutliveTheirWorldSafely) {
    auto world = std::make_unique<Engine::PhysicsWorld>();
    Engine::Scene own;
    own.Context().Provide(*world);
    auto& object = own.CreateGameObject("Ball");
    auto& ball = object.AddComponent<Engine::SphereCollider>();
    auto& body = object.AddComponent<Engine::Rigidbody>();
    auto& ground = own.CreateGameObject("Ground").AddComponent<Engine::BoxCollider>();
    world->Step(0.02f);
    // The world goes while the scene still holds its components, so they have to forget it. The
    // checks below expect no collider in a world and no attached body.
    world.reset();
    own.Context().Provide(physics);
    EXPECT_FALSE(ball.IsInWorld());
    EXPECT_FALSE(ground.IsInWorld());
    EXPECT_EQ(ball.AttachedRigidbody(), nullptr);
    // The body has no world to act in at this point; the call only has to return without touching
    // the destroyed one.
    body.AddExplosionForce(10.0f, {0, 0, -1}, 5.0f);
    object.SetActive(false);
    object.SetActive(true);  // now in the fixture's world
    EXPECT_TRUE(ball.IsInWorld());
    EXPECT_EQ(ball.AttachedRigidbody(), &body);
}

}  // namespace
