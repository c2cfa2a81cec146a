// The scene's look on the GL backend: the sky and its sun glow, fog in the
// horizon colour, shadows, multisampled edges, and the order in which the
// renderer feeds a backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGraphics.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleInstance.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenQuad.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Color;
using Engine::Vector3;

constexpr float Tolerance = 3.0f / 255.0f;

void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.R, expected.R, tolerance);
    EXPECT_NEAR(actual.G, expected.G, tolerance);
    EXPECT_NEAR(actual.B, expected.B, tolerance);
}

float Brightness(const Color& c) {
    return (c.R + c.G + c.B) / 3.0f;
}

// A camera 20 m above the origin looking straight down (world +x to the
// right of the image, +z up it), a sun whose light travels down and to +x at
// 45 degrees, and the scene's own environment.
class SceneLookTest : public RenderTesting::OffscreenGraphics {
protected:
    SceneLookTest() {
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        eye.GetTransform().SetRotation(Engine::Math::Euler(90.0f, 0.0f, 0.0f));
        camera = &eye.AddComponent<Engine::Camera>();
        camera->SetFieldOfView(40.0f);
        camera->SetNearClip(0.5f);
        camera->SetFarClip(100.0f);
        camera->SetClearColor(Color::Black());
        Engine::GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().SetRotation(
            Engine::Math::LookRotation(Engine::Math::Normalize({1.0f, -1.0f, 0.0f})));
        light = &sun.AddComponent<Engine::DirectionalLight>();
        light->SetAmbient(Color::Grey(0.2f));
        light->SetIntensity(0.6f);
        look = &sun.AddComponent<Engine::RenderEnvironment>().Settings();
    }

    Engine::MeshRenderer& Add(const std::shared_ptr<const Engine::Mesh>& mesh, const Vector3& position,
                              const Vector3& scale) {
        Engine::GameObject& object = scene.CreateGameObject("Part");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        return object.AddComponent<Engine::MeshRenderer>(mesh, std::make_shared<Engine::Material>());
    }

    // The pixel that shows ground point (x, 0, z).
    Color GroundPixel(float x, float z) {
        camera->SetPixelSize(Width, Height);
        Vector3 screen = camera->WorldToScreenPoint({x, 0.0f, z});
        return PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    void RenderFrame() {
        renderer.Render(scene);
        ASSERT_EQ(Backend().LastError(), "");
    }

    // The largest difference, in colour levels, between every third pixel
    // of the frame (all sky) and the sky's formula for its view direction.
    float WorstSkyError(const Vector3& towardsSun);

    Engine::Scene scene;
    Engine::Renderer renderer{Backend()};
    Engine::Camera* camera = nullptr;
    Engine::DirectionalLight* light = nullptr;
    Engine::RenderSettings* look = nullptr;
};

// The ground's direct light is 0.6 × cos 45°.
const Color LitGround = Color::Grey(0.2f + 0.6f * 0.70710678f);

TEST_F(SceneLookTest, ABoxShadowsTheGroundDownTheLightFromIt) {
    Add(Engine::Mesh::Plane(), {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // Its shadow lands 4 m further along +x, at (4, 0, 0), 2 m wide.
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    look->Shadows = true;
    look->ShadowStrength = 1.0f;
    look->ShadowDistance = 60.0f;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f));
    // Half the strength takes half the direct light.
    look->ShadowStrength = 0.5f;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f + 0.5f * 0.6f * 0.70710678f));
    // Beside the shadow, and on the side away from the light, the ground is lit.
    ExpectColorNear(GroundPixel(4.0f, 2.5f), LitGround);
    ExpectColorNear(GroundPixel(-4.0f, 0.0f), LitGround);
    // The lit top of the box does not shadow itself.
    RenderFrame();
    ExpectColorNear(CentrePixel(), LitGround);

    look->Shadows = false;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), LitGround);
}

TEST_F(SceneLookTest, ShadowsFadeOutAtTheShadowDistance) {
    Add(Engine::Mesh::Plane(), {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    look->Shadows = true;
    look->ShadowStrength = 1.0f;
    // The ground lies 20 m along the view: past a shadow distance of 15 m.
    look->ShadowDistance = 15.0f;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), LitGround);
}

// A caster whose mesh is rebuilt in play casts its new shape.
TEST_F(SceneLookTest, ACasterRebuiltInPlayCastsItsNewShape) {
    Add(Engine::Mesh::Plane(), {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
    auto shape =
        std::make_shared<Engine::Mesh>(Engine::Mesh::Box()->Vertices(), Engine::Mesh::Box()->Indices());
    Add(shape, {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    look->Shadows = true;
    look->ShadowStrength = 1.0f;
    look->ShadowDistance = 60.0f;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f));
    // The same box 2.5 m further along z (the part's scale is 2 across).
    std::vector<Engine::Mesh::Vertex> moved = Engine::Mesh::Box()->Vertices();
    for (Engine::Mesh::Vertex& vertex : moved) {
        vertex.Position.z += 1.25f;
    }
    shape->Assign(moved, Engine::Mesh::Box()->Indices());
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 2.5f), Color::Grey(0.2f));
    ExpectColorNear(GroundPixel(4.0f, -0.5f), LitGround);
}

// Meshes wholly beyond the shadow distance are drawn without the lookup; one
// whose middle lies beyond but whose top reaches into it is still shadowed.
TEST_F(SceneLookTest, AMeshReachingIntoTheShadowDistanceIsShadowedThere) {
    // A block of ground 60 m deep, a mesh of its own: its top at 20 m along
    // the view, its middle at 50 m.
    auto block =
        std::make_shared<const Engine::Mesh>(Engine::Mesh::Box()->Vertices(), Engine::Mesh::Box()->Indices());
    Add(block, {0.0f, -30.0f, 0.0f}, {40.0f, 60.0f, 40.0f});
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    look->Shadows = true;
    look->ShadowStrength = 1.0f;
    look->ShadowDistance = 30.0f;
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f));
    ExpectColorNear(GroundPixel(4.0f, 2.5f), LitGround);
}

// Shown frames may shade with the shadow map of the frame before (it is done
// drawing by then). A suite of its own: its frames are presented, and the
// next test's first frame must not take their map.
class ShownFramesShadowTest : public SceneLookTest {
protected:
    ShownFramesShadowTest() {
        Add(Engine::Mesh::Plane(), {100.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
        look->Shadows = true;
        look->ShadowStrength = 1.0f;
        look->ShadowDistance = 60.0f;
    }

    void ShowFrame() {
        RenderFrame();
        Device().Finish();
    }
    void Present() { Backend().Present(); }
};

TEST_F(ShownFramesShadowTest, AMovedCasterShadowsWhereItStandsAFrameLater) {
    Engine::MeshRenderer& box = Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    ShowFrame();
    Present();
    ShowFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f));
    Present();

    box.GetTransform().SetPosition({0.0f, 4.0f, 5.0f});
    ShowFrame();
    Present();
    ShowFrame();
    ExpectColorNear(GroundPixel(4.0f, 5.0f), Color::Grey(0.2f));
    ExpectColorNear(GroundPixel(4.0f, 0.0f), LitGround);
    Present();
}

TEST_F(ShownFramesShadowTest, AViewThatJumpsShadesWithItsOwnFramesMap) {
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    Add(Engine::Mesh::Box(), {150.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    ShowFrame();
    Present();
    camera->GetTransform().SetPosition({150.0f, 20.0f, 0.0f});
    ShowFrame();
    ExpectColorNear(GroundPixel(154.0f, 0.0f), Color::Grey(0.2f));
    ExpectColorNear(GroundPixel(154.0f, 2.5f), LitGround);
    Present();
}

// Last frame's map is read with the light's view it was drawn from: a
// still caster's shadow stays put while the view slides under it.
TEST_F(ShownFramesShadowTest, AStillCastersShadowStaysPutWhileTheViewSlides) {
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    for (int frame = 0; frame < 4; ++frame) {
        camera->GetTransform().SetPosition({1.5f * static_cast<float>(frame), 20.0f, 0.0f});
        ShowFrame();
        SCOPED_TRACE(frame);
        ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.2f));
        ExpectColorNear(GroundPixel(4.0f, 2.5f), LitGround);
        Present();
    }
}

TEST_F(SceneLookTest, WithoutALightNothingIsShadowed) {
    Add(Engine::Mesh::Plane(), {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 40.0f});
    Add(Engine::Mesh::Box(), {0.0f, 4.0f, 0.0f}, {2.0f, 0.5f, 2.0f});
    look->Shadows = true;
    look->AmbientWithoutLight = Color::Grey(0.5f);
    light->SetEnabled(false);
    RenderFrame();
    ExpectColorNear(GroundPixel(4.0f, 0.0f), Color::Grey(0.5f));
}

// Looking level at the horizon: the sky climbs from the horizon colour at
// the image's middle row to the top colour overhead, and below the horizon
// stays the horizon colour.
TEST_F(SceneLookTest, TheSkyIsAGradientOverTheElevation) {
    camera->GetTransform().SetRotation(Engine::Math::Identity);
    light->GetTransform().SetRotation(Engine::Math::Identity);  // shining away: no glow in view
    look->Sky = true;
    look->SkyHorizon = {0.8f, 0.85f, 0.9f};
    look->SkyTop = {0.2f, 0.4f, 0.8f};
    look->SkyCurve = 1.0f;
    RenderFrame();
    ExpectColorNear(PixelAt(Width / 2, Height / 2), look->SkyHorizon, 6.0f / 255.0f);
    ExpectColorNear(PixelAt(Width / 2, 2), look->SkyHorizon);
    // The top row looks 20 degrees up: sin 20° of the way to the top colour.
    const float top = std::sin(20.0f * Engine::Math::Deg2Rad);
    ExpectColorNear(PixelAt(Width / 2, Height - 1), Color::Lerp(look->SkyHorizon, look->SkyTop, top),
                    6.0f / 255.0f);
}

TEST_F(SceneLookTest, TheSunGlowsWhereTheLightComesFrom) {
    look->Sky = true;
    look->SkyHorizon = look->SkyTop = Color::Grey(0.3f);
    look->SunGlow = {0.6f, 0.5f, 0.3f};
    // The camera looks straight up, against the light's direction in its centre.
    camera->GetTransform().SetRotation(
        Engine::Math::LookRotation(Engine::Math::Normalize({-1.0f, 1.0f, 0.0f})));
    RenderFrame();
    Color centre = CentrePixel();
    EXPECT_GT(Brightness(centre), 0.3f + 0.2f);
    // Away from the sun the glow falls off to the plain sky.
    EXPECT_LT(Brightness(PixelAt(0, 0)), Brightness(centre));
    // Without a light there is no sun to glow.
    light->SetEnabled(false);
    RenderFrame();
    ExpectColorNear(CentrePixel(), Color::Grey(0.3f));
}

// The sky's colour for a view direction, worked out as its programs do.
Color SkyColourTowards(Vector3 direction, const Engine::RenderSettings& look, const Vector3& towardsSun) {
    direction = Engine::Math::Normalize(direction);
    float elevation = std::clamp(direction.y, 0.0f, 1.0f);
    Color sky = Color::Lerp(look.SkyHorizon, look.SkyTop, std::pow(elevation, look.SkyCurve));
    float sun = std::max(glm::dot(direction, towardsSun), 0.0f);
    float glow = 0.45f * std::pow(sun, look.SunGlowPower) + 0.8f * std::pow(sun, look.SunGlowPower * 24.0f);
    return {sky.R + look.SunGlow.R * glow, sky.G + look.SunGlow.G * glow, sky.B + look.SunGlow.B * glow};
}

float SceneLookTest::WorstSkyError(const Vector3& towardsSun) {
    std::vector<uint8_t> pixels;
    Device().ReadPixels(pixels);
    float worst = 0.0f;
    for (int y = 1; y < Height; y += 3) {
        for (int x = 1; x < Width; x += 3) {
            Engine::Ray ray = camera->ScreenPointToRay({x + 0.5f, y + 0.5f});
            Color expected = SkyColourTowards(ray.Direction, *look, towardsSun);
            const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
            worst = std::max({worst, std::abs(p[0] / 255.0f - std::min(1.0f, expected.R)),
                              std::abs(p[1] / 255.0f - std::min(1.0f, expected.G)),
                              std::abs(p[2] / 255.0f - std::min(1.0f, expected.B))});
        }
    }
    return worst * 255.0f;
}

// Wherever the camera looks, with the sun's core in view, at the screen's
// edge or far off it, every pixel of the sky keeps to its formula within a
// colour level or two: views away from the core are drawn coarser, and must
// not show it.
TEST_F(SceneLookTest, TheSkyKeepsToItsColourWhereverTheCameraLooks) {
    look->Sky = true;
    look->SkyHorizon = {0.7f, 0.81f, 0.9f};
    look->SkyTop = {0.27f, 0.5f, 0.82f};
    look->SkyCurve = 0.55f;
    look->SunGlow = {1.0f, 0.86f, 0.62f};
    look->SunGlowPower = 20.0f;
    // The sun stands 30 degrees high towards +z.
    const Vector3 towardsSun{0.0f, 0.5f, 0.8660254f};
    light->GetTransform().SetRotation(Engine::Math::LookRotation(-towardsSun));
    struct View {
        const char* Name;
        Vector3 Euler;
    };
    // The camera's field of view is 40 degrees high and 30 wide.
    const View views[] = {
        {"level, away from the sun", {0.0f, 180.0f, 0.0f}},
        {"up, across the sun's path", {-40.0f, 90.0f, 0.0f}},
        {"the sun in the middle", {-30.0f, 0.0f, 0.0f}},
        {"the sun just past the top edge", {-6.0f, 0.0f, 0.0f}},
        {"the sun just past the side edge", {-30.0f, 20.0f, 0.0f}},
        {"level at the horizon beside the sun", {0.0f, 60.0f, 0.0f}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.Name);
        camera->GetTransform().SetRotation(Engine::Math::Euler(view.Euler.x, view.Euler.y, view.Euler.z));
        RenderFrame();
        EXPECT_LE(WorstSkyError(towardsSun), 3.0f);
    }
}

// Rows of the screen that look below the horizon are the horizon colour,
// unless the sun's glow reaches down into them: a low sun's halo spreads
// below the horizon, and a view down past a high sun keeps a trace of it.
TEST_F(SceneLookTest, TheSunsGlowShowsBelowTheHorizonWhereItReaches) {
    look->Sky = true;
    look->SkyHorizon = {0.7f, 0.81f, 0.9f};
    look->SkyTop = {0.27f, 0.5f, 0.82f};
    look->SkyCurve = 0.55f;
    look->SunGlow = {1.0f, 0.86f, 0.62f};
    look->SunGlowPower = 20.0f;
    // Stands the sun `degrees` high towards +z; returns the direction towards it.
    auto lightFrom = [this](float degrees) {
        const float elevation = degrees * Engine::Math::Deg2Rad;
        const Vector3 towardsSun{0.0f, std::sin(elevation), std::cos(elevation)};
        light->GetTransform().SetRotation(Engine::Math::LookRotation(-towardsSun));
        return towardsSun;
    };
    struct View {
        const char* Name;
        float SunElevation;  // degrees
        Vector3 Euler;
    };
    // The camera's field of view is 40 degrees high: looking 25 degrees
    // down, its top row looks 5 degrees below the horizon.
    const View views[] = {
        {"a low sun ahead, its halo below the horizon", 10.0f, {25.0f, 0.0f, 0.0f}},
        {"a high sun ahead, a trace of it below the horizon", 30.0f, {25.0f, 0.0f, 0.0f}},
        {"a high sun behind, all below the horizon", 30.0f, {25.0f, 180.0f, 0.0f}},
        {"a high sun behind, half below the horizon", 30.0f, {0.0f, 180.0f, 0.0f}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.Name);
        const Vector3 towardsSun = lightFrom(view.SunElevation);
        camera->GetTransform().SetRotation(Engine::Math::Euler(view.Euler.x, view.Euler.y, view.Euler.z));
        RenderFrame();
        EXPECT_LE(WorstSkyError(towardsSun), 3.0f);
    }
    // The top row under the low sun shows its halo, not the horizon colour.
    lightFrom(10.0f);
    camera->GetTransform().SetRotation(Engine::Math::Euler(25.0f, 0.0f, 0.0f));
    RenderFrame();
    EXPECT_GT(Brightness(PixelAt(Width / 2, Height - 2)), Brightness(look->SkyHorizon) + 0.1f);
}

TEST_F(SceneLookTest, WithTheSkyFogTakesTheHorizonColour) {
    camera->GetTransform().SetRotation(Engine::Math::Identity);
    look->Sky = true;
    look->SkyHorizon = {0.7f, 0.8f, 0.9f};
    look->Fog = true;
    look->FogColor = {1.0f, 0.0f, 0.0f};
    look->FogStart = 5.0f;
    look->FogEnd = 10.0f;
    Add(Engine::Mesh::Box(), {0.0f, 20.0f, 40.0f}, {20.0f, 20.0f, 1.0f});
    RenderFrame();
    ExpectColorNear(CentrePixel(), look->SkyHorizon);
}

// The scene's environment wins over the renderer's own settings.
TEST_F(SceneLookTest, TheScenesEnvironmentOverridesTheRenderersSettings) {
    camera->SetClearColor({0.1f, 0.2f, 0.3f});
    renderer.Settings().Sky = true;
    RenderFrame();
    ExpectColorNear(CentrePixel(), {0.1f, 0.2f, 0.3f});
}

// A box turned 30 degrees on black: with multisampling its slanted edges
// cross pixels that come out between black and white; without, none do.
TEST_F(SceneLookTest, MultisamplingBlendsTheEdgesWhenTheDeviceHasIt) {
    light->SetAmbient(Color::White());
    light->SetIntensity(0.0f);
    auto& box = Add(Engine::Mesh::Box(), {0.0f, 10.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    box.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 30.0f, 0.0f));
    RenderFrame();
    if (Backend().Samples() == 0) {
        GTEST_SKIP() << "the driver gave no multisampling";
    }
    std::vector<uint8_t> pixels;
    Device().ReadPixels(pixels);
    int blended = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        blended += pixels[i] > 40 && pixels[i] < 215 ? 1 : 0;
    }
    int white = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        white += pixels[i] >= 215 ? 1 : 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(blended, 10);

    // A scene that asks for none is drawn straight: hard edges.
    look->Samples = 0;
    RenderFrame();
    EXPECT_EQ(Backend().Samples(), 0);
    Device().ReadPixels(pixels);
    blended = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        blended += pixels[i] > 40 && pixels[i] < 215 ? 1 : 0;
    }
    EXPECT_EQ(blended, 0);
}

// Looking down, the whole sky lies below the horizon: it is the horizon
// colour everywhere the meshes leave, and their edges still blend into it.
TEST_F(SceneLookTest, BelowTheHorizonTheSkyIsTheHorizonColourAndEdgesStaySmooth) {
    look->Sky = true;
    look->SkyHorizon = Color::Grey(0.1f);
    look->SkyTop = {0.2f, 0.4f, 0.8f};
    light->SetAmbient(Color::White());
    light->SetIntensity(0.0f);
    auto& box = Add(Engine::Mesh::Box(), {0.0f, 10.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    box.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 30.0f, 0.0f));
    RenderFrame();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{Width - 1, Height - 1}, std::pair{Width / 2, 1}}) {
        ExpectColorNear(PixelAt(x, y), look->SkyHorizon, 1.0f / 255.0f);
    }
    if (Backend().Samples() == 0) {
        GTEST_SKIP() << "the driver gave no multisampling";
    }
    std::vector<uint8_t> pixels;
    Device().ReadPixels(pixels);
    int blended = 0;
    int white = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        blended += pixels[i] > 60 && pixels[i] < 215 ? 1 : 0;
        white += pixels[i] >= 215 ? 1 : 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(blended, 10);
}

// Translucent particles and screen quads blend into the colours only: the
// frame read back (and saved as a screenshot) stays opaque.
TEST_F(SceneLookTest, BlendedParticlesAndScreenQuadsLeaveTheFrameOpaque) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        Engine::FrameView view;
        view.Samples = samples;
        view.ClearColor = {0.2f, 0.3f, 0.4f, 1.0f};
        Backend().BeginFrame(view);
        for (auto blend :
             {Engine::ParticleSettings::Blend::Alpha, Engine::ParticleSettings::Blend::Additive}) {
            Engine::ParticleInstance particle;
            particle.Position = {0.0f, 0.0f, 0.5f};
            particle.Size = 1.5f;
            particle.Tint = {1.0f, 0.5f, 0.0f, 0.5f};
            Backend().DrawParticles({&particle, 1}, blend);
        }
        Engine::ScreenQuad quad;
        quad.Max = {Width * 0.5f, static_cast<float>(Height)};
        quad.Tint = {0.0f, 0.0f, 0.0f, 0.4f};
        renderer.DrawScreenQuads({&quad, 1});
        ASSERT_EQ(Backend().LastError(), "");
        std::vector<uint8_t> pixels;
        Device().ReadPixels(pixels);
        // The particle and the quad both cover the centre, and the quad darkens the left half.
        EXPECT_LT(PixelAt(1, 1).R, 0.2f - 0.05f);
        EXPECT_GT(CentrePixel().R, 0.2f);
        int translucent = 0;
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            translucent += pixels[i] < 255 ? 1 : 0;
        }
        EXPECT_EQ(translucent, 0);
    }
}

TEST(GlRenderBackendSamplesTest, MoreSamplesThanTheDriverHasGiveFewerAndNoneDrawsStraight) {
    Engine::GraphicsDevice device({Engine::GraphicsDevice::Mode::Offscreen, 32, 32, "test", false});
    Engine::Scene scene;
    Engine::Camera& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.SetClearColor({0.2f, 0.4f, 0.6f});
    for (int asked : {256, 0}) {
        SCOPED_TRACE(asked);
        Engine::GlRenderBackend backend(device, asked);
        Engine::Renderer renderer(backend);
        renderer.Render(scene);
        EXPECT_EQ(backend.LastError(), "");
        EXPECT_LT(backend.Samples(), 256);
        if (asked == 0) {
            EXPECT_EQ(backend.Samples(), 0);
        }
        // Either way the frame reaches the drawable.
        std::vector<uint8_t> pixels;
        device.ReadPixels(pixels);
        EXPECT_NEAR(pixels[2], 0.6f * 255.0f, 2.0f);
    }
}

// What the renderer hands a backend, in order.
class RecordingBackend final : public Engine::NullRenderBackend {
public:
    RecordingBackend() : NullRenderBackend({64, 64}) {}
    void BeginFrame(const Engine::FrameView& view) override {
        Calls.push_back("begin");
        View = view;
    }
    void DrawShadowCasters(const Engine::Mesh&, std::span<const Engine::MeshInstance>) override {
        Calls.push_back("shadow");
    }
    void DrawMeshes(const Engine::Mesh&, std::span<const Engine::MeshInstance>) override {
        Calls.push_back("mesh");
    }
    void DrawBackground() override { Calls.push_back("background"); }

    std::vector<std::string> Calls;
    Engine::FrameView View;
};

// Casters first, then the meshes, then the background (the sky) into what they left.
TEST(RendererShadowOrderTest, EveryMeshCastsIntoTheShadowMapBeforeAnyIsDrawn) {
    Engine::Scene scene;
    scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    Engine::GameObject& sun = scene.CreateGameObject("Sun");
    sun.AddComponent<Engine::DirectionalLight>();
    sun.AddComponent<Engine::RenderEnvironment>().Settings().Shadows = true;
    scene.CreateGameObject("Box").AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(),
                                                                     std::make_shared<Engine::Material>());
    scene.CreateGameObject("Ball").AddComponent<Engine::MeshRenderer>(Engine::Mesh::Sphere(),
                                                                      std::make_shared<Engine::Material>());
    RecordingBackend backend;
    Engine::Renderer renderer(backend);
    renderer.Render(scene);
    EXPECT_EQ(backend.Calls,
              (std::vector<std::string>{"begin", "shadow", "shadow", "mesh", "mesh", "background"}));
    EXPECT_TRUE(backend.View.Shadows);

    // Without a light there is nothing to cast from.
    sun.GetComponent<Engine::DirectionalLight>()->SetEnabled(false);
    backend.Calls.clear();
    renderer.Render(scene);
    EXPECT_EQ(backend.Calls, (std::vector<std::string>{"begin", "mesh", "mesh", "background"}));
    EXPECT_FALSE(backend.View.Shadows);
}

}  // namespace
