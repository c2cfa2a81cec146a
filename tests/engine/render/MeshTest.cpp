#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::Mesh;
using Engine::Vector3;

struct PrimitiveCase {
    const char* Name;
    const std::shared_ptr<const Mesh>& (*Get)();
    Vector3 Min;
    Vector3 Max;
    // Flat shapes give no centre to face away from; they face this way.
    bool Convex;
    Vector3 Facing;
};

class MeshPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MeshPrimitiveTest, HasItsDocumentedSize) {
    const Mesh& mesh = *GetParam().Get();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.BoundsMin()[axis], GetParam().Min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.BoundsMax()[axis], GetParam().Max[axis], 1e-5f) << "axis " << axis;
    }
}

// Back faces are culled, so every triangle must wind counter-clockwise seen
// from outside, and its normal must match that winding and face outwards.
TEST_P(MeshPrimitiveTest, EveryTriangleFacesOutwardsWithItsWinding) {
    const Mesh& mesh = *GetParam().Get();
    ASSERT_FALSE(mesh.Indices().empty());
    ASSERT_EQ(mesh.Indices().size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
        const Mesh::Vertex& a = mesh.Vertices().at(mesh.Indices()[i]);
        const Mesh::Vertex& b = mesh.Vertices().at(mesh.Indices()[i + 1]);
        const Mesh::Vertex& c = mesh.Vertices().at(mesh.Indices()[i + 2]);
        // In a left-handed frame, counter-clockwise seen from the front means
        // (c - a) × (b - a) points at the viewer.
        Vector3 windingNormal = glm::normalize(glm::cross(c.Position - a.Position, b.Position - a.Position));
        Vector3 centroid = (a.Position + b.Position + c.Position) / 3.0f;
        Vector3 outside = GetParam().Convex ? centroid : GetParam().Facing;
        EXPECT_GT(glm::dot(windingNormal, outside), 0.0f) << "triangle " << i / 3;
        for (const Mesh::Vertex* vertex : {&a, &b, &c}) {
            EXPECT_NEAR(glm::dot(vertex->Normal, windingNormal), 1.0f, 1e-4f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshPrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box", &Mesh::Box, Vector3{-0.5f}, Vector3{0.5f}, true, {}},
        PrimitiveCase{"Sphere", &Mesh::Sphere, Vector3{-0.5f}, Vector3{0.5f}, true, {}},
        PrimitiveCase{"Cylinder", &Mesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, {}},
        PrimitiveCase{"Capsule", &Mesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, {}},
        PrimitiveCase{
            "Plane", &Mesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false, {0.0f, 1.0f, 0.0f}},
        PrimitiveCase{
            "Quad", &Mesh::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false, {0.0f, 0.0f, -1.0f}}),
    [](const auto& info) { return info.param.Name; });

TEST(MeshTest, PrimitivesAreBuiltOnceAndShared) {
    EXPECT_EQ(Mesh::Box().get(), Mesh::Box().get());
    EXPECT_NE(Mesh::Box().get(), Mesh::Sphere().get());
}

TEST(MeshTest, BoundsOfAnEmptyMeshAreAtTheOrigin) {
    Mesh empty({}, {});
    EXPECT_EQ(empty.BoundsMin(), Vector3{0.0f});
    EXPECT_EQ(empty.BoundsMax(), Vector3{0.0f});
}

}  // namespace
