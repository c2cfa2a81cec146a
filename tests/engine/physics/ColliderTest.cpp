/*
 * Checks ClosestPoint on sphere, box, capsule and triangle mesh colliders in two ways. One test
 * walks a table of cases, each naming a factory that puts a collider on an object already placed,
 * turned and scaled, and compares the answer with a hand-worked point. The other casts lines at
 * the primitives and uses ClosestPoint to judge where they hit, so the physics shapes and the
 * closest-point geometry have to agree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Engine::Vector3;
using PhysicsTesting::PhysicsFixture;

class ColliderTest : public PhysicsFixture {};

// Point and Expected are in world space, after Position, EulerDegrees and Scale have been applied.
// A Point inside a solid shape is expected back unchanged.
struct ClosestCase {
    const char* Name;
    std::function<Engine::Collider&(Engine::GameObject&)> Make;
    Vector3 Position;
    Vector3 EulerDegrees;
    Vector3 Scale;
    Vector3 Point;
    Vector3 Expected;
};

// The radius is left at its default; the table counts on 0.5, doubled to 1 by the object's scale.
Engine::Collider& ScaledSphere(Engine::GameObject& object) {
    auto& sphere = object.AddComponent<Engine::SphereCollider>();
    sphere.SetCenter({0, 0.5f, 0});  // scaled by 2 with the object
    return sphere;
}

Engine::Collider& LongBox(Engine::GameObject& object) {
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize({2, 1, 1});
    return box;
}

// The height includes both caps: with the default radius of 0.5 the inner segment has a half
// length of 3 / 2 - 0.5 = 1.
Engine::Collider& Capsule(Engine::GameObject& object, Engine::CapsuleCollider::Axis axis) {
    auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
    capsule.SetHeight(3.0f);
    capsule.SetDirection(axis);
    return capsule;
}

// Lies flat in its local y = 0 plane with the right angle at the origin; its long edge is x + z =
// 2, where (3, 3) lands on (1, 1).
Engine::Collider& Triangle(Engine::GameObject& object) {
    auto& mesh = object.AddComponent<Engine::MeshCollider>();
    mesh.SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2});
    return mesh;
}

using Axis = Engine::CapsuleCollider::Axis;
const Vector3 One{1.0f};

// Hand-computed. The sphere: centre (2, 1, 0) after scaling, radius 1. The
// box turned 90 degrees about y: its long side runs along z. The capsule of
// height 3 and radius 0.5: a segment of half length 1 (2.5 when its z axis is
// doubled).
const ClosestCase ClosestCases[] = {
    {"sphere outside", ScaledSphere, {2, 0, 0}, {0, 0, 0}, {2, 2, 2}, {5, 1, 0}, {3, 1, 0}},
    {"sphere inside", ScaledSphere, {2, 0, 0}, {0, 0, 0}, {2, 2, 2}, {2, 1.5f, 0}, {2, 1.5f, 0}},
    {"turned box, end", LongBox, {0, 0, 0}, {0, 90, 0}, One, {0, 0, 5}, {0, 0, 1}},
    {"turned box, side", LongBox, {0, 0, 0}, {0, 90, 0}, One, {3, 0, 0}, {0.5f, 0, 0}},
    {"turned box, corner", LongBox, {0, 0, 0}, {0, 90, 0}, One, {3, 2, 3}, {0.5f, 0.5f, 1}},
    {"turned box, inside", LongBox, {0, 0, 0}, {0, 90, 0}, One, {0.2f, 0.1f, 0.8f}, {0.2f, 0.1f, 0.8f}},
    {"capsule cap", [](auto& o) -> auto& {return Capsule(o, Axis::X);
}  // namespace
, {0, 0, 0}, {0, 0, 0}, One, {4, 0, 0}, {
    1.5f, 0, 0
}
}
, {"capsule side", [](auto& o) -> auto& {return Capsule(o, Axis::X);
}
, {0, 0, 0}, {0, 0, 0}, One, {0.5f, 2, 0}, {
    0.5f, 0.5f, 0
}
}
, {"capsule inside", [](auto& o) -> auto& {return Capsule(o, Axis::X);
}
, {0, 0, 0}, {0, 0, 0}, One, {1.2f, 0.2f, 0}, {
    1.2f, 0.2f, 0
}
}
, {"stretched capsule", [](auto& o) -> auto& {return Capsule(o, Axis::Z);
}
, {0, 0, 0}, {0, 0, 0}, {1, 1, 2}, {0, 0, 10}, {
    0, 0, 3
}
}
, {"triangle face", Triangle, {0, 1, 0}, {0, 0, 0}, One, {0.5f, 5, 0.5f}, {0.5f, 1, 0.5f}},
    {"triangle edge", Triangle, {0, 1, 0}, {0, 0, 0}, One, {3, 1, 3}, {1, 1, 1}},
    {"triangle vertex", Triangle, {0, 1, 0}, {0, 0, 0}, One, {-1, 1, -1}, {0, 1, 0}},
}
;

TEST_F(ColliderTest, ClosestPointMatchesHandComputedValues) {
    for (const ClosestCase& c : ClosestCases) {
        Engine::GameObject& object = Object(c.Name, c.Position);
        object.GetTransform().SetEulerAngles(c.EulerDegrees);
        object.GetTransform().SetLocalScale(c.Scale);
        Engine::Collider& collider = c.Make(object);
        Vector3 closest = collider.ClosestPoint(c.Point);
        EXPECT_NEAR(Engine::Math::Distance(closest, c.Expected), 0.0f, 1e-4f)
            << c.Name << ": got " << closest.x << " " << closest.y << " " << closest.z;
        object.SetActive(false);
    }
}

TEST_F(ColliderTest, BulletShapesMatchTheClosestPoints) {
    // A line cast from afar towards the centre must stop where ClosestPoint
    // says the surface is, for every primitive, turned and scaled.
    const std::function<Engine::Collider&(Engine::GameObject&)> makers[] = {
        ScaledSphere, LongBox, [](auto& o) -> auto& {return Capsule(o, Axis::X);
}
, [](auto& o) -> auto& {
    return Capsule(o, Axis::Z);
}
}
;
// All of unit length, the last too (0.36 + 0.2304 + 0.4096 = 1), so the factors 20 and 0.05 below
// are true distances.
const Vector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6f, 0.48f, 0.64f}};
for (const auto& make : makers) {
    Engine::GameObject& object = Object("Shape", {1, 2, 3});
    object.GetTransform().SetEulerAngles({10, 30, 0});
    object.GetTransform().SetLocalScale({1, 1.5f, 2});
    Engine::Collider& collider = make(object);
    // This is the object's pivot. The sphere's own centre sits 0.5 * 1.5 = 0.75 further along the
    // object's turned y axis.
    Vector3 centre = object.GetTransform().Position();
    for (const Vector3& direction : directions) {
        Vector3 from = centre + direction * 20.0f;
        Engine::RaycastHit hit;
        ASSERT_TRUE(physics.Linecast(from, centre, Engine::PhysicsWorld::AllLayers, hit));
        // For a hit outside the collider this distance is the gap to its surface.
        EXPECT_LT(Engine::Math::Distance(collider.ClosestPoint(hit.Point), hit.Point), 0.02f);
        // The direction points outwards, so subtracting it moves inwards. ClosestPoint returns an
        // inside point as it is, hence the much tighter limit.
        EXPECT_LT(Engine::Math::Distance(collider.ClosestPoint(hit.Point - direction * 0.05f),
                                         hit.Point - direction * 0.05f),
                  1e-5f)
            << "just inside the hit";
    }
    // Every shape stands at (1, 2, 3); left active, this one could stop the lines meant for the
    // next.
    object.SetActive(false);
}
}

}  // namespace
