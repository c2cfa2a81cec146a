/*
 * Draws small scenes through the renderer and compares single pixels of the result with colours
 * worked out by hand. Most tests share a fixture that sets up one scene, one camera and one light;
 * a test adds parts or particles, renders a frame, then reads pixels back, often changing
 * something and rendering again in the same scene. Because the lighting is fixed, a white face
 * turned to the camera comes out as grey 0.8, the base of many expectations. The last two tests
 * use a backend that draws nothing and check the camera's size and the frame's counts instead of
 * pixels.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OffscreenGraphics.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Color;
using Engine::Vector3;

// Two and a half steps of an 8-bit channel, which leaves room for rounding in the shader and in
// the stored pixel.
constexpr float Tolerance = 2.5f / 255.0f;
// The three channels differ, so swapped channels would show, and no lit colour expected in these
// tests comes close to it.
const Color Sky{0.1f, 0.2f, 0.3f, 1.0f};

// Alpha is not compared; a test that cares about it has to check it separately.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.R, expected.R, tolerance);
    EXPECT_NEAR(actual.G, expected.G, tolerance);
    EXPECT_NEAR(actual.B, expected.B, tolerance);
}

// A camera at the origin looking along +z, lit by a light shining the same
// way: faces turned to the camera get ambient + intensity.
class RendererTest : public RenderTesting::OffscreenGraphics {
protected:
    // Neither transform is touched, so camera and light keep the default pose, and tests that turn
    // the light start from there. With ambient 0.2 and intensity 0.6, a face turned to the camera
    // shows 0.8 times its base colour.
    RendererTest() {
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        camera = &eye.AddComponent<Engine::Camera>();
        camera->SetClearColor(Sky);
        Engine::GameObject& sun = scene.CreateGameObject("Sun");
        light = &sun.AddComponent<Engine::DirectionalLight>();
        light->SetAmbient(Color::Grey(0.2f));
        light->SetIntensity(0.6f);
    }

    // A material is made on each call, so recolouring one part leaves the others alone unless a
    // test shares a material on purpose. The position is the centre of the mesh: the unit box's
    // front face lies 0.5 m nearer to the camera, which matters wherever a depth is worked out.
    Engine::MeshRenderer& AddRenderer(const Vector3& position, const Color& color,
                                      const std::shared_ptr<const Engine::Mesh>& mesh = Engine::Mesh::Box()) {
        auto material = std::make_shared<Engine::Material>();
        material->SetColor("_BaseColor", color);
        Engine::GameObject& object = scene.CreateGameObject("Part");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Engine::MeshRenderer>(mesh, material);
    }

    // A single particle that stands still at `position` with one colour all its life.
    Engine::ParticleEffect& AddStillParticle(const Vector3& position, float size, const Color& tint) {
        Engine::GameObject& emitter = scene.CreateGameObject("Effect");
        emitter.GetTransform().SetPosition(position);
        Engine::ParticleSettings settings;
        settings.BurstCount = 1;
        // Equal limits leave no random range, so the particle stays where the pixel checks expect
        // it. Size and colour are pinned the same way below, which makes the result independent of
        // the particle's age.
        settings.SpeedMin = settings.SpeedMax = 0.0f;
        settings.StartSize = settings.EndSize = size;
        settings.ColorOverLife = {tint, tint};
        auto& effect = emitter.AddComponent<Engine::ParticleEffect>(settings);
        effect.Play();
        return effect;
    }

    // Renders, and checks that GL raised no error while doing so.
    void RenderFrame() {
        renderer.Render(scene);
        // A failed ASSERT returns from this helper only; the calling test carries on with its
        // pixel checks.
        ASSERT_EQ(Backend().LastError(), "");
    }

    Engine::Scene scene;
    // Members are destroyed in reverse order, so the renderer goes before the scene it has drawn.
    // The backend comes from the base class, which is constructed before any of these members.
    Engine::Renderer renderer{Backend()};
    // Not owned: both pointers refer to components of objects in the scene and are filled in by
    // the constructor.
    Engine::Camera* camera = nullptr;
    Engine::DirectionalLight* light = nullptr;
};

struct SaturationCase {
    float Saturation;
    Color Expected;
};

class RendererSaturationTest : public RendererTest, public ::testing::WithParamInterface<SaturationCase> {};

// Red lit by 0.2 ambient + 0.6 light is (0.8, 0, 0); its luminance is 0.299 × 0.8.
TEST_P(RendererSaturationTest, MixesTheLitColourWithItsLuminance) {
    auto& box = AddRenderer({0.0f, 0.0f, 4.0f}, Color{1.0f, 0.0f, 0.0f});
    box.GetMaterial().SetFloat("_Saturation", GetParam().Saturation);
    RenderFrame();
    ExpectColorNear(CentrePixel(), GetParam().Expected);
}

// The result is a straight mix of grey and lit colour. At 0.5, red is 0.5 × 0.8 + 0.5 × 0.2392 =
// 0.5196, and green and blue, unlit, get only the grey half, 0.1196.
INSTANTIATE_TEST_SUITE_P(Saturations, RendererSaturationTest,
                         ::testing::Values(SaturationCase{0.0f, Color::Grey(0.2392f)},
                                           SaturationCase{0.5f, {0.5196f, 0.1196f, 0.1196f}},
                                           SaturationCase{1.0f, {0.8f, 0.0f, 0.0f}}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 0.5
                             // becomes Percent50 rather than a name with a point in it.
                             return "Percent" +
                                    std::to_string(static_cast<int>(info.param.Saturation * 100.0f));
                         });

TEST_F(RendererTest, EmissionIsAddedAfterLightingAndDrainedBySaturation) {
    auto& box = AddRenderer({0.0f, 0.0f, 4.0f}, Color{0.5f, 0.5f, 0.0f});
    box.GetMaterial().SetColor("_Emission", Color{0.0f, 0.0f, 0.3f});
    RenderFrame();
    // The base colour is lit, 0.5 × 0.8 = 0.4, while the blue comes through at its full 0.3; had
    // the light scaled it too, it would be 0.24.
    ExpectColorNear(CentrePixel(), {0.4f, 0.4f, 0.3f});

    box.GetMaterial().SetFloat("_Saturation", 0.0f);
    RenderFrame();
    // About 0.389 in all channels. If the emission were added after the draining, blue would stand
    // out above red and green.
    ExpectColorNear(CentrePixel(), Color::Grey(0.299f * 0.4f + 0.587f * 0.4f + 0.114f * 0.3f));
}

struct VisibilityCase {
    const char* Name;
    Vector3 Position;
    bool Visible;
};

class RendererVisibilityTest : public RendererTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(RendererVisibilityTest, DrawsOnlyWhatLiesInTheView) {
    AddRenderer(GetParam().Position, Color::White());
    RenderFrame();
    Color centre = CentrePixel();
    if (GetParam().Visible) {
        ExpectColorNear(centre, Color::Grey(0.8f));
    } else {
        ExpectColorNear(centre, Sky);
    }
}

// The last case relies on the camera's default far clip, since the fixture sets none: it has to
// lie nearer than the box's front face at 1199.5 m.
INSTANTIATE_TEST_SUITE_P(Positions, RendererVisibilityTest,
                         ::testing::Values(VisibilityCase{"InFront", {0.0f, 0.0f, 5.0f}, true},
                                           VisibilityCase{"Behind", {0.0f, 0.0f, -5.0f}, false},
                                           VisibilityCase{"BeyondFarClip", {0.0f, 0.0f, 1200.0f}, false}),
                         [](const auto& info) { return info.param.Name; });

// The point lies right of and above the centre, so an image mirrored either way fails. The box is
// shrunk to 0.3 m so that it doesn't reach the mirrored pixels, which must still show the sky. The
// frame is rendered before projecting because rendering is what gives the camera its pixel size.
TEST_F(RendererTest, PointsOnTheRightOfTheViewLandOnTheRightOfTheImage) {
    Vector3 position{1.0f, 0.5f, 5.0f};
    AddRenderer(position, Color::White()).GetTransform().SetLocalScale(Vector3{0.3f});
    RenderFrame();
    Vector3 screen = camera->WorldToScreenPoint(position);
    ASSERT_GT(screen.x, Width / 2.0f);
    ASSERT_GT(screen.y, Height / 2.0f);
    int x = static_cast<int>(screen.x);
    int y = static_cast<int>(screen.y);
    ExpectColorNear(PixelAt(x, y), Color::Grey(0.8f));
    ExpectColorNear(PixelAt(Width - 1 - x, y), Sky);
    ExpectColorNear(PixelAt(x, Height - 1 - y), Sky);
}

TEST_F(RendererTest, CullsTheBackOfAFace) {
    auto& quad = AddRenderer({0.0f, 0.0f, 3.0f}, Color::White(), Engine::Mesh::Quad());
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.8f));

    // Half a turn keeps the quad in the same place, so only its winding as seen from the camera
    // changes.
    quad.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 180.0f, 0.0f));
    RenderFrame();
    ExpectColorNear(CentrePixel(), Sky);
}

TEST_F(RendererTest, LightFallsOffWithTheAngleOfTheFace) {
    auto& box = AddRenderer({0.0f, 0.0f, 6.0f}, Color::White());
    box.GetTransform().SetLocalScale({3.0f, 0.5f, 3.0f});
    // Turned 30 degrees away from the light: ambient + 0.6 × cos 30°.
    box.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 30.0f, 0.0f));
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.2f + 0.6f * 0.8660254f));

    // Light grazing the face: ambient only.
    box.GetTransform().SetRotation(Engine::Math::Identity);
    // The light now travels sideways, at right angles to the normal of the front face, so its
    // share is 0.6 × 0.
    light->GetTransform().SetRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.2f));
}

TEST_F(RendererTest, FogCoversDistantPartsOnly) {
    const Color fog{0.9f, 0.6f, 0.3f};
    renderer.Settings().Fog = true;
    renderer.Settings().FogColor = fog;
    renderer.Settings().FogStart = 10.0f;
    renderer.Settings().FogEnd = 20.0f;
    auto& box = AddRenderer({0.0f, 0.0f, 5.0f}, Color::White());
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.8f));

    // Its front face at 14.5 m: 45% of the way into the fog.
    box.GetTransform().SetPosition({0.0f, 0.0f, 15.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Lerp(Color::Grey(0.8f), fog, 0.45f));

    // The front face at 39.5 m is far past the end of the fog; the unclamped share would be 2.95,
    // so this also checks that it stops at 1.
    box.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), fog);

    // Half drained with a reach of 3: the fog lies twice as far, 20 to 40 m,
    // so the face at 29.5 m is 47.5% into it.
    renderer.Settings().DrainedFogReach = 3.0f;
    // Half drained lies halfway between a reach of 1 and one of 3, hence the factor of 2 on both
    // start and end.
    renderer.Settings().FogDrain = 0.5f;
    box.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Lerp(Color::Grey(0.8f), fog, 0.475f));

    // Stretched, it still closes by the far clip: 20 to 35 m.
    camera->SetFarClip(35.0f);
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Lerp(Color::Grey(0.8f), fog, 9.5f / 15.0f));

    // Pressed harder, it keeps its undrawn 10 m of thickening: 14 to 24 m,
    // not 20 to 24, so the face at 19.5 m is 55% into it.
    camera->SetFarClip(24.0f);
    // With a start left at 20 m this face would show no fog at all, so the check tells the two
    // rules apart.
    box.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Lerp(Color::Grey(0.8f), fog, 0.55f));
}

TEST_F(RendererTest, RecolouringOneRendererLeavesTheOthersSharingItsMaterial) {
    auto shared = std::make_shared<Engine::Material>();
    shared->SetColor("_BaseColor", Color{1.0f, 0.0f, 0.0f});
    auto& left = AddRenderer({-1.0f, 0.0f, 5.0f}, Color::White());
    auto& right = AddRenderer({1.0f, 0.0f, 5.0f}, Color::White());
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);

    // Asking for the material through one renderer must give it a copy of its own; writing to the
    // shared one would turn the left box blue as well.
    right.GetMaterial().SetColor("_BaseColor", Color{0.0f, 0.0f, 1.0f});
    RenderFrame();
    int y = Height / 2;
    // Projected at 4.5 m, the depth of the front faces, so that the sampled pixels fall in the
    // middle of what the camera sees of each box.
    int leftX = static_cast<int>(camera->WorldToScreenPoint({-1.0f, 0.0f, 4.5f}).x);
    int rightX = static_cast<int>(camera->WorldToScreenPoint({1.0f, 0.0f, 4.5f}).x);
    ExpectColorNear(PixelAt(leftX, y), {0.8f, 0.0f, 0.0f});
    ExpectColorNear(PixelAt(rightX, y), {0.0f, 0.0f, 0.8f});
}

TEST_F(RendererTest, ParticlesAddLightOrCoverWithMatter) {
    auto& effect = AddStillParticle({0.0f, 0.0f, 5.0f}, 2.0f, Color{0.5f, 0.5f, 0.5f, 1.0f});
    RenderFrame();
    // Nothing is set for the blend mode here, so this pins the default: the particle's colour is
    // added to the sky, giving (0.6, 0.7, 0.8).
    ExpectColorNear(CentrePixel(), {Sky.R + 0.5f, Sky.G + 0.5f, Sky.B + 0.5f});

    Engine::ParticleSettings settings = effect.Settings();
    settings.BlendMode = Engine::ParticleSettings::Blend::Alpha;
    settings.ColorOverLife = {Color{1.0f, 1.0f, 0.0f, 0.5f}, Color{1.0f, 1.0f, 0.0f, 0.5f}};
    // The settings are a copy until they are handed back. Play isn't called again, so the particle
    // must still show after the change. Half-covering yellow over the sky gives (0.55, 0.6, 0.15).
    effect.SetSettings(settings);
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Lerp(Sky, Color{1.0f, 1.0f, 0.0f}, 0.5f));
}

// A sprite 4 m across whose centre sits on its ground, fading over 1 m:
// nothing of it shows at or below the ground, so a ground that cuts it
// leaves no edge; above, it comes back over the fade length.
TEST_F(RendererTest, ParticlesFadeOutTowardsTheirGround) {
    auto& effect = AddStillParticle({0.0f, 0.0f, 5.0f}, 4.0f, Color{0.5f, 0.5f, 0.5f, 1.0f});
    Engine::ParticleSettings settings = effect.Settings();
    settings.GroundFade = 1.0f;
    effect.SetSettings(settings);
    effect.SetGround(0.0f);
    camera->SetPixelSize(Width, Height);
    // Takes a height in metres at the particle's depth. The coordinates are cut down to whole
    // pixels, so the height really sampled can be slightly off.
    auto pixelAt = [this](float height) {
        Vector3 screen = camera->WorldToScreenPoint({0.0f, height, 5.0f});
        return PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    RenderFrame();
    ExpectColorNear(pixelAt(-0.1f), Sky);
    ExpectColorNear(pixelAt(-0.5f), Sky);
    // The pixel on the ground line reaches up to 5 cm (half a pixel and the samples) above it.
    ExpectColorNear(pixelAt(0.0f), Sky, 0.5f * 0.05f);
    // Half a metre up: half the fade, times the round edge's falloff (an eighth of the way out).
    const float edge = 1.0f - 0.25f * 0.25f;
    // Half a metre is a quarter of the sprite's 2 m radius, so edge is 0.9375 and the light added
    // is 0.25 × 0.879, about 0.22.
    const float added = 0.5f * 0.5f * edge * edge;
    ExpectColorNear(pixelAt(0.5f), {Sky.R + added, Sky.G + added, Sky.B + added}, 4.0f / 255.0f);

    // With no ground to fade towards, it shows whole.
    effect.ClearGround();
    RenderFrame();
    ExpectColorNear(pixelAt(0.0f), {Sky.R + 0.5f, Sky.G + 0.5f, Sky.B + 0.5f});
}

TEST_F(RendererTest, ParticlesBehindAPartAreHidden) {
    AddRenderer({0.0f, 0.0f, 3.0f}, Color::White());
    // At 20 m across it covers the centre with certainty, and being additive it would push red up
    // to 1 if the box's depth didn't hide it.
    AddStillParticle({0.0f, 0.0f, 8.0f}, 20.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.8f));
}

TEST_F(RendererTest, ScreenQuadsCoverTheirPixelsWithColourOrTexture) {
    RenderFrame();
    Engine::ScreenQuad solid;
    solid.Min = {0.0f, 0.0f};
    // Screen quads are measured in pixels from the bottom left corner, so this one covers the
    // lower left quarter and leaves the upper right as sky.
    solid.Max = {Width / 2.0f, Height / 2.0f};
    solid.Tint = Color{1.0f, 0.0f, 1.0f, 1.0f};
    renderer.DrawScreenQuads(std::span(&solid, 1));
    ExpectColorNear(PixelAt(5, 5), solid.Tint);
    ExpectColorNear(PixelAt(Width - 5, Height - 5), Sky);

    // Top row green, bottom row blue: the image's top row lands at the quad's top.
    Engine::Texture texture(1, 2, {0, 255, 0, 255, 0, 0, 255, 255}, Engine::Texture::Filter::Nearest);
    Engine::ScreenQuad textured;
    textured.Min = {0.0f, 0.0f};
    textured.Max = {static_cast<float>(Width), static_cast<float>(Height)};
    textured.Tint = Color{1.0f, 1.0f, 1.0f, 0.5f};
    renderer.DrawScreenQuads(std::span(&textured, 1), &texture);
    // Both samples lie outside the solid quad, so the half-transparent texture is mixed with plain
    // sky. Nearest filtering keeps the two rows from blending into each other.
    ExpectColorNear(PixelAt(Width - 5, Height - 5), Color::Lerp(Sky, Color{0.0f, 1.0f, 0.0f}, 0.5f));
    ExpectColorNear(PixelAt(Width - 5, 5), Color::Lerp(Sky, Color{0.0f, 0.0f, 1.0f}, 0.5f));
    renderer.Present();
    EXPECT_EQ(Backend().LastError(), "");
}

TEST_F(RendererTest, TextureChangesAreUploadedBeforeTheNextDraw) {
    Engine::Texture texture(1, 1, {255, 0, 0, 255}, Engine::Texture::Filter::Nearest);
    Engine::ScreenQuad quad;
    quad.Max = {static_cast<float>(Width), static_cast<float>(Height)};
    RenderFrame();
    renderer.DrawScreenQuads(std::span(&quad, 1), &texture);
    ExpectColorNear(CentrePixel(), {1.0f, 0.0f, 0.0f});

    // The texture object stays the same and only its pixels change, so a backend that recognised
    // its uploaded copy by address alone would draw red again.
    texture.SetPixels({0, 0, 255, 255});
    renderer.DrawScreenQuads(std::span(&quad, 1), &texture);
    ExpectColorNear(CentrePixel(), {0.0f, 0.0f, 1.0f});
}

TEST_F(RendererTest, DrawsTheSameAfterTheResourcesWereReleasedAndCreated) {
    AddRenderer({0.0f, 0.0f, 4.0f}, Color{0.0f, 1.0f, 0.0f});
    RenderFrame();
    Backend().ReleaseResources();
    // With the cache empty, the next frame can only succeed by uploading the box again.
    EXPECT_EQ(Backend().CachedMeshCount(), 0u);
    Backend().CreateResources();
    RenderFrame();
    ExpectColorNear(CentrePixel(), {0.0f, 0.8f, 0.0f});
}

TEST_F(RendererTest, ForgetsTheGpuCopyOfAMeshThatDied) {
    auto mesh =
        std::make_shared<const Engine::Mesh>(Engine::Mesh::Box()->Vertices(), Engine::Mesh::Box()->Indices());
    auto& part = AddRenderer({0.0f, 0.0f, 4.0f}, Color::White(), mesh);
    RenderFrame();
    std::size_t withCustomMesh = Backend().CachedMeshCount();

    // A new mesh's upload sweeps the dead one's copy away.
    part.SetMesh(std::make_shared<const Engine::Mesh>(mesh->Vertices(), mesh->Indices()));
    // The part has already let go of the old mesh, so this drops the test's own reference; it must
    // come after the new mesh has been built from the old one's data. One copy in and one out
    // leaves the count level, where a stale copy would make it one higher.
    mesh.reset();
    RenderFrame();
    EXPECT_EQ(Backend().CachedMeshCount(), withCustomMesh);
}

TEST_F(RendererTest, WithoutACameraTheFrameIsClearedToBlack) {
    AddRenderer({0.0f, 0.0f, 4.0f}, Color::White());
    // The sky colour belongs to the camera, so with it disabled the clear falls back to black, and
    // the box isn't drawn either.
    camera->SetEnabled(false);
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Black());
}

TEST(RendererNullBackendTest, RendersWithoutAVideoDeviceAndSizesTheCamera) {
    Engine::NullRenderBackend backend({300, 500});
    Engine::Renderer renderer(backend);
    Engine::Scene scene;
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    // The box has no material and sits around the camera at the origin, yet it must count as one
    // drawn mesh.
    scene.CreateGameObject("Box").AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(), nullptr);
    renderer.Render(scene);
    renderer.Present();
    EXPECT_EQ(camera.PixelWidth(), 300);
    EXPECT_EQ(camera.PixelHeight(), 500);
    EXPECT_EQ(renderer.LastFrame().Meshes, 1u);
}

TEST(RendererNullBackendTest, DrawsOnlyTheRenderedScene) {
    Engine::NullRenderBackend backend;
    Engine::Renderer renderer(backend);
    Engine::Scene drawn;
    Engine::Scene other;
    drawn.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    drawn.CreateGameObject("Box").AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(), nullptr);
    other.CreateGameObject("Box").AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(), nullptr);
    auto& hidden = drawn.CreateGameObject("Hidden");
    // A sphere, so that drawing the inactive object would add a batch as well as a mesh. The other
    // scene's box shares its mesh with the drawn one, so a leak from there could show in the mesh
    // count alone.
    hidden.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Sphere(), nullptr);
    hidden.SetActive(false);
    renderer.Render(drawn);
    EXPECT_EQ(renderer.LastFrame().Meshes, 1u);
    EXPECT_EQ(renderer.LastFrame().Batches, 1u);
}

}  // namespace
