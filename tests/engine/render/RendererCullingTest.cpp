// What the renderer leaves out before the backend sees it: meshes outside
// the view, casters whose shadows cannot reach it, and fine round meshes
// where a coarse one covers the same few pixels; and the order it hands over
// the rest in.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Mesh;
using Engine::Vector3;

class CountingBackend final : public Engine::NullRenderBackend {
public:
    struct Draw {
        const Mesh* Source;
        std::size_t Instances;
    };
    void BeginFrame(const Engine::FrameView&) override {
        Drawn.clear();
        Cast.clear();
    }
    void DrawShadowCasters(const Mesh& mesh, std::span<const Engine::MeshInstance> instances) override {
        Cast.push_back({&mesh, instances.size()});
    }
    void DrawMeshes(const Mesh& mesh, std::span<const Engine::MeshInstance> instances) override {
        Drawn.push_back({&mesh, instances.size()});
    }

    static std::size_t CountOf(const std::vector<Draw>& draws, const Mesh* mesh) {
        std::size_t count = 0;
        for (const Draw& draw : draws) {
            count += draw.Source == mesh ? draw.Instances : 0;
        }
        return count;
    }

    std::vector<Draw> Drawn;
    std::vector<Draw> Cast;
};

// A camera at the origin looking along +z (60 degrees high, 720 x 1280);
// the sun shines straight down unless a test turns it.
class RendererCullingTest : public ::testing::Test {
protected:
    RendererCullingTest() {
        camera = &scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
        camera->SetFarClip(200.0f);
        Engine::GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        sun.AddComponent<Engine::DirectionalLight>();
        environment = &sun.AddComponent<Engine::RenderEnvironment>();
        environment->Settings().Shadows = true;
        environment->Settings().ShadowDistance = 60.0f;
        environment->Settings().ShadowCasterMargin = 20.0f;
        sunTransform = &sun.GetTransform();
    }

    Engine::GameObject& Add(const std::shared_ptr<const Mesh>& mesh, const Vector3& position,
                            float scale = 1.0f) {
        Engine::GameObject& object = scene.CreateGameObject("Part");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(Vector3{scale});
        object.AddComponent<Engine::MeshRenderer>(mesh, std::make_shared<Engine::Material>());
        return object;
    }

    Engine::Scene scene;
    Engine::Camera* camera = nullptr;
    Engine::RenderEnvironment* environment = nullptr;
    Engine::Transform* sunTransform = nullptr;
    CountingBackend backend;
    Engine::Renderer renderer{backend};
};

struct PlacementCase {
    const char* Name;
    Vector3 Position;
    bool Drawn;
};

class RendererViewCullingTest : public RendererCullingTest,
                                public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RendererViewCullingTest, HandsOverOnlyBoxesThatReachIntoTheView) {
    environment->Settings().Shadows = false;
    Add(Mesh::Box(), GetParam().Position);
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, Mesh::Box().get()), GetParam().Drawn ? 1u : 0u);
    EXPECT_EQ(renderer.LastFrame().Meshes, GetParam().Drawn ? 1u : 0u);
}

// At 10 m the view is 5.77 m to either side of the centre line vertically and
// 3.25 m horizontally; the unit box reaches 0.87 m from its centre at most.
INSTANTIATE_TEST_SUITE_P(Placements, RendererViewCullingTest,
                         ::testing::Values(PlacementCase{"Ahead", {0.0f, 0.0f, 10.0f}, true},
                                           PlacementCase{"Behind", {0.0f, 0.0f, -10.0f}, false},
                                           PlacementCase{"AroundTheEye", {0.0f, 0.0f, 0.0f}, true},
                                           PlacementCase{"OverTheRightEdge", {3.8f, 0.0f, 10.0f}, true},
                                           PlacementCase{"RightOfTheView", {5.0f, 0.0f, 10.0f}, false},
                                           PlacementCase{"AboveTheView", {0.0f, 7.0f, 10.0f}, false},
                                           PlacementCase{"BeyondTheFarClip", {0.0f, 0.0f, 201.5f}, false},
                                           PlacementCase{"AtTheFarClip", {0.0f, 0.0f, 200.5f}, true}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RendererCullingTest, CastsFromOutsideTheViewOnlyWhatCanShadowIt) {
    // The sun comes from above and behind the right: shadows fall to the left and forward.
    sunTransform->SetEulerAngles({45.0f, -90.0f, 0.0f});
    Engine::GameObject& upLight = Add(Mesh::Box(), {0.0f, 0.0f, 0.0f});
    upLight.GetTransform().SetPosition({8.0f, 6.0f, 20.0f});  // off the right edge, shadow falls into view
    Add(Mesh::Box(), {-12.0f, 0.0f, 20.0f});                  // off the left edge, shadow falls further left
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, Mesh::Box().get()), 0u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Box().get()), 1u);

    // Beyond the shadow distance nothing that the view shows is shadowed.
    upLight.GetTransform().SetPosition({8.0f, 6.0f, 90.0f});
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Box().get()), 0u);
}

// Once a frame has shown how low the ground in view lies, a caster's shadow
// is followed only down to there: a low box off the edge casts no more,
// a high one whose shadow falls into the view still does.
TEST_F(RendererCullingTest, FollowsShadowsOnlyDownToTheLowestThingInView) {
    sunTransform->SetEulerAngles({45.0f, -90.0f, 0.0f});
    Add(Mesh::Plane(), {0.0f, -2.0f, 20.0f}, 10.0f)
        .GetComponent<Engine::MeshRenderer>()
        ->SetCastsShadows(false);
    auto high = std::make_shared<const Mesh>(Mesh::Box()->Vertices(), Mesh::Box()->Indices());
    Add(high, {8.0f, 6.0f, 20.0f});          // its shadow reaches 9 m to the left, into the view
    Add(Mesh::Box(), {14.0f, 0.0f, 20.0f});  // its shadow falls 3 m to the left, outside it
    renderer.Render(scene);
    // The first frame knows no ground yet: the whole margin.
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, high.get()), 1u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Box().get()), 1u);
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, high.get()), 1u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Box().get()), 0u);
}

TEST_F(RendererCullingTest, DrawsRoundMeshesCoarselyWhereTheyCoverFewPixels) {
    const Mesh* fine = Mesh::Sphere().get();
    const Mesh* coarse = Mesh::Sphere()->Coarse().get();
    ASSERT_NE(coarse, nullptr);
    ASSERT_LT(coarse->Indices().size(), fine->Indices().size());
    // A 0.3 m head 5 m away covers some 60 pixels; 42 m away, 7.
    Engine::GameObject& head = Add(Mesh::Sphere(), {0.0f, 0.0f, 5.0f}, 0.3f);
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, fine), 1u);
    // In the shadow map (some 0.05 m a texel) it is small either way.
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, coarse->Coarse().get()), 1u);

    head.GetTransform().SetPosition({0.0f, 0.0f, 42.0f});
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, coarse), 1u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, fine), 0u);
    EXPECT_EQ(renderer.LastFrame().Triangles, coarse->Indices().size() / 3);

    // A big ball keeps its facets in the shadow map too.
    head.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    head.GetTransform().SetLocalScale(Vector3{6.0f});
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, fine), 1u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, fine), 1u);
}

// Scaled to 0.3 m across, 120 m away, a part's bounds are 2 to 4 pixels in
// radius: its coarse mesh's own coarse one is drawn. At `CoarseAt` they are
// some 7 pixels: still the coarse one.
TEST_F(RendererCullingTest, DrawsRoundMeshesCoarsestWhereTheyShrinkToADot) {
    struct Case {
        std::shared_ptr<const Mesh> Fine;
        float CoarseAt;
    };
    for (const Case& shape :
         {Case{Mesh::Sphere(), 42.0f}, Case{Mesh::Capsule(), 60.0f}, Case{Mesh::Cylinder(), 34.0f}}) {
        const Mesh* coarse = shape.Fine->Coarse().get();
        ASSERT_NE(coarse, nullptr);
        const Mesh* coarsest = coarse->Coarse().get();
        ASSERT_NE(coarsest, nullptr);
        EXPECT_LT(coarsest->Indices().size(), coarse->Indices().size());
        EXPECT_EQ(coarsest->Coarse(), nullptr);

        Engine::GameObject& part = Add(shape.Fine, {0.0f, 0.0f, 120.0f}, 0.3f);
        renderer.Render(scene);
        EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, coarsest), 1u);
        EXPECT_EQ(renderer.LastFrame().Triangles, coarsest->Indices().size() / 3);
        part.GetTransform().SetPosition({0.0f, 0.0f, shape.CoarseAt});
        renderer.Render(scene);
        EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, coarse), 1u);
        scene.Destroy(part);
        scene.ProcessDestroyed();
    }
}

// A 2 m rod 0.2 m thick: as a cylinder it is judged by its thickness (some 5
// pixels of radius at 30 m, 7 at 22, 13 at 12), lying down or standing; a
// capsule or a sphere as long keeps the detail of its rounded ends.
TEST_F(RendererCullingTest, JudgesCylindersByTheirThicknessNotTheirLength) {
    environment->Settings().Shadows = false;
    enum class Version { Fine, Coarse, Coarsest };
    struct Case {
        const char* Name;
        std::shared_ptr<const Mesh> Shape;
        float Distance;
        float Roll;
        Version Expected;
    };
    for (const Case& rod : {Case{"cylinder at 30 m", Mesh::Cylinder(), 30.0f, 0.0f, Version::Coarsest},
                            Case{"cylinder at 22 m", Mesh::Cylinder(), 22.0f, 0.0f, Version::Coarse},
                            Case{"cylinder lying at 22 m", Mesh::Cylinder(), 22.0f, 90.0f, Version::Coarse},
                            Case{"cylinder at 12 m", Mesh::Cylinder(), 12.0f, 0.0f, Version::Fine},
                            Case{"capsule at 30 m", Mesh::Capsule(), 30.0f, 0.0f, Version::Fine},
                            Case{"sphere at 30 m", Mesh::Sphere(), 30.0f, 0.0f, Version::Fine}}) {
        Engine::GameObject& part = Add(rod.Shape, {0.0f, 0.0f, rod.Distance});
        part.GetTransform().SetLocalScale({0.2f, rod.Shape == Mesh::Sphere() ? 2.0f : 1.0f, 0.2f});
        part.GetTransform().SetEulerAngles({0.0f, 0.0f, rod.Roll});
        renderer.Render(scene);
        const Mesh* coarse = rod.Shape->Coarse().get();
        const Mesh* expected = rod.Expected == Version::Fine     ? rod.Shape.get()
                               : rod.Expected == Version::Coarse ? coarse
                                                                 : coarse->Coarse().get();
        EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, expected), 1u) << rod.Name;
        scene.Destroy(part);
        scene.ProcessDestroyed();
    }
}

// Into the shadow map by the radius across the detail axes in texels: the
// coarsest below 6, the coarse below 12, and nothing of a part that fits in
// a texel. A sphere's detail radius is 0.87 times its size across.
TEST_F(RendererCullingTest, CastsRoundMeshesAsCoarselyAsTheirSizeInTexelsAllows) {
    renderer.Render(scene);
    const float texel = Engine::ShadowFrustum::Fit(*camera, Vector3{0.0f, -1.0f, 0.0f}, 60.0f, 20.0f,
                                                   environment->Settings().ShadowMapSize)
                            .TexelSize;
    ASSERT_GT(texel, 0.0f);
    enum class Version { None, Fine, Coarse, Coarsest };
    struct Case {
        float DetailTexels;
        Version Expected;
    };
    const Mesh* fine = Mesh::Sphere().get();
    const Mesh* coarse = fine->Coarse().get();
    const Mesh* coarsest = coarse->Coarse().get();
    for (const Case& size :
         {Case{0.5f, Version::None}, Case{0.7f, Version::Coarsest}, Case{5.5f, Version::Coarsest},
          Case{6.5f, Version::Coarse}, Case{11.5f, Version::Coarse}, Case{12.5f, Version::Fine}}) {
        const float across = size.DetailTexels * texel / (0.5f * std::sqrt(3.0f));
        Engine::GameObject& part = Add(Mesh::Sphere(), {0.0f, 0.0f, 10.0f}, across);
        renderer.Render(scene);
        const Mesh* expected = size.Expected == Version::Fine       ? fine
                               : size.Expected == Version::Coarse   ? coarse
                               : size.Expected == Version::Coarsest ? coarsest
                                                                    : nullptr;
        std::size_t cast = 0;
        for (const Mesh* version : {fine, coarse, coarsest}) {
            cast += CountingBackend::CountOf(backend.Cast, version);
        }
        EXPECT_EQ(cast, expected != nullptr ? 1u : 0u) << size.DetailTexels << " texels";
        if (expected != nullptr) {
            EXPECT_EQ(CountingBackend::CountOf(backend.Cast, expected), 1u) << size.DetailTexels << " texels";
        }
        // Still drawn in the view whatever it casts.
        EXPECT_EQ(renderer.LastFrame().Meshes, 1u);
        scene.Destroy(part);
        scene.ProcessDestroyed();
    }
}

TEST_F(RendererCullingTest, AMeshThatCastsNoShadowIsDrawnButLeftOutOfTheShadowMap) {
    Engine::GameObject& ground = Add(Mesh::Plane(), {0.0f, -2.0f, 20.0f}, 10.0f);
    Add(Mesh::Box(), {0.0f, -1.5f, 20.0f});
    ground.GetComponent<Engine::MeshRenderer>()->SetCastsShadows(false);
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, Mesh::Plane().get()), 1u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Plane().get()), 0u);
    EXPECT_EQ(CountingBackend::CountOf(backend.Cast, Mesh::Box().get()), 1u);
    EXPECT_EQ(renderer.LastFrame().ShadowTriangles, Mesh::Box()->Indices().size() / 3);
}

TEST_F(RendererCullingTest, DrawsTheGroundAfterThePartsStandingOnIt) {
    Add(Mesh::Plane(), {0.0f, -2.0f, 20.0f}, 10.0f);
    Add(Mesh::Box(), {0.0f, -1.5f, 20.0f});
    Add(Mesh::Cylinder(), {1.0f, -1.0f, 20.0f}, 0.5f);
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Render(scene);
        ASSERT_EQ(backend.Drawn.size(), 3u);
        EXPECT_EQ(backend.Drawn[0].Source, Mesh::Cylinder().get());
        EXPECT_EQ(backend.Drawn[1].Source, Mesh::Box().get());
        EXPECT_EQ(backend.Drawn[2].Source, Mesh::Plane().get());
    }
}

TEST_F(RendererCullingTest, DrawsAMeshAgainWhenItComesBackIntoViewAndForgetsMeshesThatDied) {
    environment->Settings().Shadows = false;
    Engine::GameObject& box = Add(Mesh::Box(), {0.0f, 0.0f, 10.0f});
    auto own = std::make_shared<const Mesh>(Mesh::Box()->Vertices(), Mesh::Box()->Indices());
    Engine::GameObject& part = Add(own, {0.0f, 1.0f, 10.0f});
    renderer.Render(scene);
    EXPECT_EQ(renderer.LastFrame().Batches, 2u);

    box.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    renderer.Render(scene);
    EXPECT_EQ(renderer.LastFrame().Batches, 1u);
    box.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, Mesh::Box().get()), 1u);

    // The renderer gives up its mesh; a new one drawn afterwards is drawn whatever its address.
    scene.Destroy(part);
    scene.ProcessDestroyed();
    own.reset();
    auto fresh = std::make_shared<const Mesh>(Mesh::Box()->Vertices(), Mesh::Box()->Indices());
    Add(fresh, {0.0f, 1.0f, 10.0f});
    renderer.Render(scene);
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, fresh.get()), 1u);
    EXPECT_EQ(renderer.LastFrame().Batches, 2u);
}

// A level's terrain tiles make a mesh each: with many meshes, and renderers
// of the same mesh far apart in the scene, every mesh is still one draw of
// all its placements, frame after frame, and a mesh that dies takes its
// batch along.
TEST_F(RendererCullingTest, DrawsEachOfManyMeshesOnceWithAllItsPlacements) {
    environment->Settings().Shadows = false;
    constexpr int Meshes = 150;
    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (int i = 0; i < Meshes; ++i) {
        meshes.push_back(std::make_shared<const Mesh>(Mesh::Box()->Vertices(), Mesh::Box()->Indices()));
    }
    std::vector<Engine::GameObject*> placed;
    for (int copy = 0; copy < 3; ++copy) {
        for (int i = 0; i < Meshes; ++i) {
            placed.push_back(&Add(meshes[i], {0.0f, 0.0f, 20.0f + static_cast<float>(i % 10)}, 0.1f));
        }
    }
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Render(scene);
        ASSERT_EQ(backend.Drawn.size(), static_cast<std::size_t>(Meshes));
        for (const CountingBackend::Draw& draw : backend.Drawn) {
            EXPECT_EQ(draw.Instances, 3u);
        }
    }
    // The first mesh's placements go, then the mesh itself.
    for (int copy = 0; copy < 3; ++copy) {
        scene.Destroy(*placed[static_cast<std::size_t>(copy * Meshes)]);
    }
    scene.ProcessDestroyed();
    meshes.front().reset();
    renderer.Render(scene);
    EXPECT_EQ(renderer.LastFrame().Batches, static_cast<std::size_t>(Meshes - 1));
    EXPECT_EQ(CountingBackend::CountOf(backend.Drawn, meshes.back().get()), 3u);
}

struct SweepCase {
    const char* Name;
    Vector3 From;
    Vector3 To;
    bool Touches;
};

class ViewVolumeSweepTest : public ::testing::TestWithParam<SweepCase> {};

// The view of a camera at the origin along +z, cut at 20 m.
TEST_P(ViewVolumeSweepTest, ACapsuleTouchesWhereAnyPartOfItDoes) {
    Engine::Matrix4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.5f, 100.0f);
    Engine::Matrix4 view = glm::lookAtLH(Vector3{0.0f}, Vector3{0.0f, 0.0f, 1.0f}, Vector3{0.0f, 1.0f, 0.0f});
    Engine::ViewVolume volume =
        Engine::ViewVolume(projection * view).CutAt(Vector3{0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    const SweepCase& c = GetParam();
    EXPECT_EQ(volume.TouchesSwept(c.From, c.To, 0.5f), c.Touches);
    EXPECT_EQ(volume.Touches(c.From, 0.5f), volume.TouchesSwept(c.From, c.From, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ViewVolumeSweepTest,
    ::testing::Values(SweepCase{"Inside", {0.0f, 0.0f, 10.0f}, {0.0f, -5.0f, 10.0f}, true},
                      SweepCase{"FromTheSideIntoTheView", {30.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}, true},
                      SweepCase{"AlongTheSide", {30.0f, 0.0f, 5.0f}, {30.0f, 0.0f, 15.0f}, false},
                      SweepCase{"BeyondTheCut", {0.0f, 0.0f, 21.0f}, {0.0f, -10.0f, 30.0f}, false},
                      SweepCase{"IntoTheCut", {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 19.0f}, true},
                      SweepCase{"BehindTheEye", {0.0f, 0.0f, -3.0f}, {0.0f, -10.0f, -3.0f}, false}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
