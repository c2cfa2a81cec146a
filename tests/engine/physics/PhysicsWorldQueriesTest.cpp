/*
 * Checks the overlap and line queries of the physics world against small scenes of boxes, spheres
 * and triangles. Overlap results are turned into one sorted string of object names, so a table of
 * cases can give its expected set as text; line casts are compared by hit object, point, normal
 * and distance. No test here steps the simulation, so bodies stay where they were placed and the
 * queries have to see colliders as soon as they are created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::PhysicsWorld;
using Engine::Vector3;
using PhysicsTesting::PhysicsFixture;

class PhysicsWorldQueriesTest : public PhysicsFixture {
protected:
    // Sorting makes the result independent of the order in which the query reports colliders.
    // Finding nothing gives an empty string, and a collider reported twice would show up as a
    // repeated name and fail the comparison.
    std::string OverlapNames(const Vector3& centre, float radius, uint32_t mask) {
        physics.OverlapSphere(centre, radius, mask, _found);
        std::vector<std::string> names;
        for (Engine::Collider* collider : _found) {
            names.push_back(collider->GetGameObject().Name());
        }
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names) {
            joined += joined.empty() ? name : " " + name;
        }
        return joined;
    }

    Engine::MeshCollider& Triangle(const std::string& name, const Vector3& position) {
        auto& mesh = Object(name, position).AddComponent<Engine::MeshCollider>();
        // A right triangle in the object's y = 0 plane, with legs of length 2 along x and z, so
        // its hypotenuse is the line x + z = 2.
        mesh.SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2});
        return mesh;
    }

    std::vector<Engine::Collider*> _found;
};

TEST_F(PhysicsWorldQueriesTest, OverlapSphereHonoursTheLayerMaskAndIncludesTriggers) {
    // The query sphere has radius 1 at the origin. Crate, Zone and Soldier each come within 0.5 of
    // its centre, while FarCrate starts at x = 9.5: it shares Crate's layer and shows that a
    // matching mask alone is not enough.
    Box("Crate", {1, 0, 0}, {1, 1, 1}, 1);
    Sphere("Zone", {0, 0, 1}, 0.5f, 2).SetTrigger(true);
    Body(Sphere("Soldier", {0, 1, 0}, 0.5f, 3));
    Box("FarCrate", {10, 0, 0}, {1, 1, 1}, 1);
    const struct {
        uint32_t Mask;
        const char* Expected;
    } cases[] = {
        {PhysicsWorld::AllLayers, "Crate Soldier Zone"},
        {PhysicsWorld::LayerBit(1), "Crate"},
        {PhysicsWorld::LayerBit(2), "Zone"},
        {PhysicsWorld::LayerBit(1) | PhysicsWorld::LayerBit(3), "Crate Soldier"},
        {PhysicsWorld::LayerBit(7), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverlapNames({0, 0, 0}, 1.0f, c.Mask), c.Expected) << "mask " << c.Mask;
    }
}

TEST_F(PhysicsWorldQueriesTest, OverlapSphereKeepsOnlyShapesItTouches) {
    // Each sphere's bounds overlap the shape's bounds; only some touch it.
    Box("Box", {0, 0, 0}, {2, 2, 2});
    Triangle("Slope", {10, 0, 0});
    const struct {
        Vector3 Centre;
        float Radius;
        const char* Expected;
    } cases[] = {
        {{1.6f, 1.6f, 1.6f}, 1.0f, ""},     // corner (1, 1, 1) is 1.039 away
        {{1.6f, 1.6f, 1.6f}, 1.1f, "Box"},  //
        {{11.5f, 0, 1.5f}, 0.5f, ""},       // hypotenuse is 0.707 away
        {{11.5f, 0, 1.5f}, 0.8f, "Slope"},  //
        {{10.5f, 0.9f, 0.5f}, 1.0f, "Slope"},
    };
    // In the last case the centre is 0.9 above the inside of the triangle, so the nearest point is
    // on the face and not on an edge, and 0.9 is less than the radius of 1.
    for (const auto& c : cases) {
        EXPECT_EQ(OverlapNames(c.Centre, c.Radius, PhysicsWorld::AllLayers), c.Expected)
            << c.Centre.x << " " << c.Centre.y << " " << c.Centre.z << " r " << c.Radius;
    }
}

TEST_F(PhysicsWorldQueriesTest, OverlapSphereFiltersThePartsOfOneBodyByTheirOwnLayers) {
    Engine::GameObject& root = Object("Truck", {0, 0, 0});
    Engine::GameObject& cab = scene.CreateGameObject("Cab", &root.GetTransform());
    cab.SetLayer(4);
    cab.AddComponent<Engine::BoxCollider>();
    Engine::GameObject& bed = scene.CreateGameObject("Bed", &root.GetTransform());
    bed.SetLayer(1);
    bed.GetTransform().SetLocalPosition({0, 0, 2});
    bed.AddComponent<Engine::BoxCollider>();
    // Both boxes now belong to the one body on the root. The root itself stays on layer 0, so the
    // single-layer masks below can match only if each box is judged by the layer of its own
    // object.
    root.AddComponent<Engine::Rigidbody>().SetKinematic(true);
    EXPECT_EQ(OverlapNames({0, 0, 1}, 1.0f, PhysicsWorld::AllLayers), "Bed Cab");
    EXPECT_EQ(OverlapNames({0, 0, 1}, 1.0f, PhysicsWorld::LayerBit(4)), "Cab");
    EXPECT_EQ(OverlapNames({0, 0, 1}, 1.0f, PhysicsWorld::LayerBit(1)), "Bed");

    // A line cast names the part it hits.
    Engine::RaycastHit hit;
    ASSERT_TRUE(physics.Linecast({0, 5, 2}, {0, -5, 2}, PhysicsWorld::AllLayers, hit));
    EXPECT_EQ(&hit.HitCollider->GetGameObject(), &bed);
    // With the mask on layer 4 the bed no longer counts, and the cab around z = 0 is out of the
    // way of a line at z = 2, so nothing is hit.
    EXPECT_FALSE(physics.Linecast({0, 5, 2}, {0, -5, 2}, PhysicsWorld::LayerBit(4), hit));
}

TEST_F(PhysicsWorldQueriesTest, OverlapSphereReusesTheCallersStorage) {
    for (int i = 0; i < 8; ++i) {
        Box("Crate", {static_cast<float>(i) * 2.0f, 0, 0}, {1, 1, 1});
    }
    // The boxes are centred at x = 0, 2, up to 14, and this sphere reaches from -1 to 15, so it
    // finds all eight and makes the vector grow to its largest size.
    physics.OverlapSphere({7, 0, 0}, 8.0f, PhysicsWorld::AllLayers, _found);
    ASSERT_EQ(_found.size(), 8u);
    const Engine::Collider* const* storage = _found.data();
    // Reaches from x = 2.4 to 3.6 and so touches the box ending at 2.5 and the one starting at
    // 3.5. The vector has room for eight, so the two results must fit without a new allocation and
    // data() must not change.
    physics.OverlapSphere({3, 0, 0}, 0.6f, PhysicsWorld::AllLayers, _found);
    EXPECT_EQ(_found.size(), 2u);
    EXPECT_EQ(_found.data(), storage);
}

TEST_F(PhysicsWorldQueriesTest, LinecastReturnsTheFirstHitOrNothing) {
    // Along the x axis Zone covers 0.5 to 1.5, Near 2.5 to 3.5 and Far 5.5 to 6.5. The expected
    // points are the faces a line meets first: going backwards from x = 10 it enters Far at 6.5.
    Box("Near", {3, 0, 0}, {1, 1, 1}, 1);
    Box("Far", {6, 0, 0}, {1, 1, 1}, 2);
    Box("Zone", {1, 0, 0}, {1, 1, 1}, 1).SetTrigger(true);
    Triangle("Floor", {0, -2, 0});
    const uint32_t all = PhysicsWorld::AllLayers;
    const struct {
        const char* Name;
        Vector3 From;
        Vector3 To;
        uint32_t Mask;
        bool HitTriggers;
        const char* Expected;  // null: nothing
        Vector3 Point;
        Vector3 Normal;
    } cases[] = {
        {"forwards", {0, 0, 0}, {10, 0, 0}, all, false, "Near", {2.5f, 0, 0}, {-1, 0, 0}},
        {"backwards", {10, 0, 0}, {0, 0, 0}, all, false, "Far", {6.5f, 0, 0}, {1, 0, 0}},
        {"short of it", {0, 0, 0}, {2.4f, 0, 0}, all, false, nullptr, {}, {}},
        {"masked past the nearer",
         {0, 0, 0},
         {10, 0, 0},
         PhysicsWorld::LayerBit(2),
         false,
         "Far",
         {5.5f, 0, 0},
         {-1, 0, 0}},
        {"into a trigger", {0, 0, 0}, {10, 0, 0}, all, true, "Zone", {0.5f, 0, 0}, {-1, 0, 0}},
        {"onto a mesh", {0.5f, 3, 0.5f}, {0.5f, -3, 0.5f}, all, false, "Floor", {0.5f, -2, 0.5f}, {0, 1, 0}},
        {"beside everything", {0, 5, 0}, {10, 5, 0}, all, false, nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        Engine::RaycastHit hit;
        bool found = physics.Linecast(c.From, c.To, c.Mask, hit, c.HitTriggers);
        // An ASSERT, because after a wrong answer the checks below would read a hit that was never
        // filled in or compare against a null name.
        ASSERT_EQ(found, c.Expected != nullptr) << c.Name;
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), c.Expected) << c.Name;
        EXPECT_NEAR(Engine::Math::Distance(hit.Point, c.Point), 0.0f, 1e-3f) << c.Name;
        EXPECT_NEAR(Engine::Math::Distance(hit.Normal, c.Normal), 0.0f, 1e-3f) << c.Name;
        // Distance is a length from the start, not a fraction of the line: for the backwards case
        // it is 10 - 6.5 = 3.5.
        EXPECT_NEAR(hit.Distance, Engine::Math::Distance(c.From, c.Point), 1e-3f) << c.Name;
    }
}

TEST_F(PhysicsWorldQueriesTest, QueriesSeeMovedOrReshapedCollidersAfterSync) {
    Engine::SphereCollider& post = Sphere("Post", {0, 0, 0}, 0.5f);
    post.GetTransform().SetPosition({5, 0, 0});
    // Carries the moved transform into the world without a step. The two overlaps then check both
    // ends: the post is found at its new place and no longer at the old one.
    physics.SyncTransforms();
    EXPECT_EQ(OverlapNames({5, 0, 0}, 0.1f, PhysicsWorld::AllLayers), "Post");
    EXPECT_EQ(OverlapNames({0, 0, 0}, 0.1f, PhysicsWorld::AllLayers), "");
    Engine::RaycastHit hit;
    EXPECT_TRUE(physics.Linecast({5, 5, 0}, {5, -5, 0}, PhysicsWorld::AllLayers, hit));

    // No sync follows this change, so the next line cast must already see the new radius and meet
    // the top of the sphere at y = 2.
    post.SetRadius(2.0f);
    ASSERT_TRUE(physics.Linecast({5, 5, 0}, {5, -5, 0}, PhysicsWorld::AllLayers, hit));
    EXPECT_NEAR(hit.Point.y, 2.0f, 1e-3f);
}

}  // namespace
