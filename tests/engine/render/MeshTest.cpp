#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Engine::Mesh;
using Engine::MeshShape;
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

// The shaped meshes fill the unit cube; a wrong winding or a missing face
// shows as a wrong enclosed volume.
struct ShapeCase {
    const char* Name;
    MeshShape Shape;
    Vector3 Min;
    Vector3 Max;
    double Volume;
};

MeshShape Shaped(MeshShape::Kind kind, int segments = 12, float top = 0.5f) {
    MeshShape shape;
    shape.Shape = kind;
    shape.Segments = segments;
    shape.Top = top;
    return shape;
}

// Volume of a closed mesh by the divergence theorem: the sum of the signed
// tetrahedra from the origin. Positive only when every face winds outwards.
double EnclosedVolume(const Mesh& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
        const Vector3& a = mesh.Vertices()[mesh.Indices()[i]].Position;
        const Vector3& b = mesh.Vertices()[mesh.Indices()[i + 1]].Position;
        const Vector3& c = mesh.Vertices()[mesh.Indices()[i + 2]].Position;
        // Left-handed with counter-clockwise fronts: the outward normal is (c - a) × (b - a).
        volume += glm::dot(a, glm::cross(c, b)) / 6.0;
    }
    return volume;
}

const double Pi = 3.14159265358979;

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, FillsTheUnitCubeAndEnclosesItsVolume) {
    const Mesh& mesh = *Mesh::Of(GetParam().Shape);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.BoundsMin()[axis], GetParam().Min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.BoundsMax()[axis], GetParam().Max[axis], 1e-5f) << "axis " << axis;
    }
    EXPECT_NEAR(EnclosedVolume(mesh), GetParam().Volume, 1e-4);
}

// Each triangle faces away from the solid's inside (the mean of its corners,
// inside any convex shape), with normals that match the winding.
TEST_P(MeshShapeTest, EveryTriangleFacesAwayFromTheInside) {
    const Mesh& mesh = *Mesh::Of(GetParam().Shape);
    ASSERT_FALSE(mesh.Indices().empty());
    Vector3 inside{0.0f};
    for (const Mesh::Vertex& vertex : mesh.Vertices()) {
        inside += vertex.Position / static_cast<float>(mesh.Vertices().size());
    }
    for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
        const Mesh::Vertex& a = mesh.Vertices()[mesh.Indices()[i]];
        const Mesh::Vertex& b = mesh.Vertices()[mesh.Indices()[i + 1]];
        const Mesh::Vertex& c = mesh.Vertices()[mesh.Indices()[i + 2]];
        Vector3 windingNormal = glm::normalize(glm::cross(c.Position - a.Position, b.Position - a.Position));
        EXPECT_GT(glm::dot(windingNormal, a.Position - inside), 0.0f) << "triangle " << i / 3;
        for (const Mesh::Vertex* vertex : {&a, &b, &c}) {
            EXPECT_NEAR(glm::dot(vertex->Normal, windingNormal), 1.0f, 1e-4f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(
        // A square pyramid: a third of its box.
        ShapeCase{"Pyramid", Shaped(MeshShape::Kind::Cone, 4), Vector3{-0.5f}, Vector3{0.5f}, 1.0 / 3.0},
        // Twelve sides across the flats: the base polygon's area n a² tan(pi / n), a = 0.5.
        ShapeCase{"Cone", Shaped(MeshShape::Kind::Cone), Vector3{-0.5f}, Vector3{0.5f},
                  12.0 * 0.25 * std::tan(Pi / 12.0) / 3.0},
        // A square frustum: h / 3 (A1 + A2 + sqrt(A1 A2)) with the top 0.6 wide.
        ShapeCase{"SquareFrustum", Shaped(MeshShape::Kind::Frustum, 4, 0.6f), Vector3{-0.5f}, Vector3{0.5f},
                  (1.0 + 0.36 + 0.6) / 3.0},
        ShapeCase{"FrustumOfTopOneIsTheBox", Shaped(MeshShape::Kind::Frustum, 4, 1.0f), Vector3{-0.5f},
                  Vector3{0.5f}, 1.0},
        ShapeCase{"FrustumOfTopZeroIsAPyramid", Shaped(MeshShape::Kind::Frustum, 4, 0.0f), Vector3{-0.5f},
                  Vector3{0.5f}, 1.0 / 3.0},
        ShapeCase{"Wedge", Shaped(MeshShape::Kind::Wedge), Vector3{-0.5f}, Vector3{0.5f}, 0.5},
        ShapeCase{"Ramp", Shaped(MeshShape::Kind::Ramp), Vector3{-0.5f}, Vector3{0.5f}, 0.5}),
    [](const auto& info) { return info.param.Name; });

TEST(MeshTest, TheRampRisesTowardsPlusZAndTheWedgeRidgeRunsAlongZ) {
    // Highest points: the ramp's along its back edge, the wedge's along x = 0.
    for (const Mesh::Vertex& vertex : Mesh::Of(Shaped(MeshShape::Kind::Ramp))->Vertices()) {
        if (vertex.Position.y > 0.49f) {
            EXPECT_NEAR(vertex.Position.z, 0.5f, 1e-5f);
        }
    }
    for (const Mesh::Vertex& vertex : Mesh::Of(Shaped(MeshShape::Kind::Wedge))->Vertices()) {
        if (vertex.Position.y > 0.49f) {
            EXPECT_NEAR(vertex.Position.x, 0.0f, 1e-5f);
        }
    }
}

TEST(MeshTest, ShapesAreSharedPerParametersAndIgnoredParametersMakeNoNewMesh) {
    EXPECT_EQ(Mesh::Of(Shaped(MeshShape::Kind::Frustum, 6, 0.4f)).get(),
              Mesh::Of(Shaped(MeshShape::Kind::Frustum, 6, 0.4f)).get());
    EXPECT_NE(Mesh::Of(Shaped(MeshShape::Kind::Frustum, 6, 0.4f)).get(),
              Mesh::Of(Shaped(MeshShape::Kind::Frustum, 6, 0.5f)).get());
    EXPECT_EQ(Mesh::Of(Shaped(MeshShape::Kind::Cone, 8, 0.2f)).get(),
              Mesh::Of(Shaped(MeshShape::Kind::Cone, 8, 0.9f)).get());
    EXPECT_EQ(Mesh::Of(Shaped(MeshShape::Kind::Wedge, 5)).get(),
              Mesh::Of(Shaped(MeshShape::Kind::Wedge, 9)).get());
    EXPECT_EQ(Mesh::Of(Shaped(MeshShape::Kind::Box)).get(), Mesh::Box().get());
    EXPECT_EQ(Mesh::Of(Shaped(MeshShape::Kind::Frustum, 5, std::nanf(""))).get(),
              Mesh::Of(Shaped(MeshShape::Kind::Frustum, 5, 0.0f)).get());
}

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
