#include "engine/render/ParticleScreenLimit.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::ParticleInstance;
using Engine::ParticleScreenLimit;
using Engine::Vector3;

// A camera at the origin looking along +z with a 90° vertical view on a
// square screen: at depth d the screen is 2d metres tall and wide.
ParticleScreenLimit::View SquareView() {
    ParticleScreenLimit::View view;
    view.ScaleY = 1.0f;
    view.Aspect = 1.0f;
    view.NearClip = 0.1f;
    return view;
}

ParticleInstance Particle(const Vector3& position, float size, float alpha = 1.0f) {
    return {position, size, {1.0f, 1.0f, 1.0f, alpha}};
}

struct CoverageCase {
    const char* Name;
    Vector3 Position;
    float Size;
    float Expected;
};

class ScreenCoverageTest : public testing::TestWithParam<CoverageCase> {};

TEST_P(ScreenCoverageTest, CountsOnlyWhatFallsOnTheScreen) {
    const CoverageCase& c = GetParam();
    EXPECT_NEAR(ParticleScreenLimit::ScreenCoverage(Particle(c.Position, c.Size), SquareView()), c.Expected,
                1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCoverageTest,
                         testing::Values(
                             // 2 m wide at 10 m, where the screen spans 20 m: a tenth each way.
                             CoverageCase{"Centred", {0.0f, 0.0f, 10.0f}, 2.0f, 0.01f},
                             // Half of it hangs over the right edge.
                             CoverageCase{"OnTheEdge", {10.0f, 0.0f, 10.0f}, 2.0f, 0.005f},
                             CoverageCase{"OffScreen", {30.0f, 0.0f, 10.0f}, 2.0f, 0.0f},
                             CoverageCase{"BehindTheCamera", {0.0f, 0.0f, -5.0f}, 2.0f, 0.0f},
                             // Far bigger than the screen still costs one screen.
                             CoverageCase{"FillsTheView", {0.0f, 0.0f, 1.0f}, 50.0f, 1.0f}),
                         [](const testing::TestParamInfo<CoverageCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ParticleScreenLimitTest, CapsTheOnScreenSizeOfNearParticlesOnly) {
    std::vector<ParticleInstance> particles{Particle({0.0f, 0.0f, 2.0f}, 3.0f),
                                            Particle({0.0f, 0.0f, 40.0f}, 3.0f)};
    // At most a quarter of the screen's height: 1 m at 2 m depth (4 m tall view).
    ParticleScreenLimit::LimitEffect(particles, 0, SquareView(), 0.25f, 0.0f);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_NEAR(particles[0].Size, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(particles[1].Size, 3.0f);
}

TEST(ParticleScreenLimitTest, FadesParticlesNearTheLensAndDropsTheNearest) {
    std::vector<ParticleInstance> particles{
        Particle({0.0f, 0.0f, 0.5f}, 1.0f),    // within a quarter of the fade: dropped
        Particle({0.0f, 0.0f, 2.5f}, 1.0f),    // half-way through the fade
        Particle({0.0f, 0.0f, 8.0f}, 1.0f),    // beyond it: untouched
        Particle({0.0f, 0.0f, -3.0f}, 1.0f)};  // behind the camera: dropped
    ParticleScreenLimit::LimitEffect(particles, 0, SquareView(), 0.0f, 4.0f);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_NEAR(particles[0].Position.z, 2.5f, 1e-6f);
    EXPECT_NEAR(particles[0].Tint.A, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(particles[1].Tint.A, 1.0f);
}

TEST(ParticleScreenLimitTest, LeavesTheParticlesOfOtherEffectsAlone) {
    std::vector<ParticleInstance> particles{Particle({0.0f, 0.0f, 1.0f}, 5.0f),
                                            Particle({0.0f, 0.0f, 1.0f}, 5.0f)};
    ParticleScreenLimit::LimitEffect(particles, 1, SquareView(), 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(particles[0].Size, 5.0f);
    EXPECT_LT(particles[1].Size, 5.0f);
}

TEST(ParticleScreenLimitTest, ShrinksEveryParticleAlikeUntilTheFrameFitsItsBudget) {
    // Twenty puffs of a fifth of the screen each: four screens of fill.
    std::vector<ParticleInstance> blended;
    for (int i = 0; i < 20; ++i) {
        blended.push_back(Particle({-4.0f + 0.4f * static_cast<float>(i), 0.0f, 10.0f}, 9.0f));
    }
    std::vector<ParticleInstance> additive{Particle({0.0f, 0.0f, 10.0f}, 9.0f)};
    const ParticleScreenLimit::View view = SquareView();
    float factor = ParticleScreenLimit::LimitFill(blended, additive, view, 1.0f);
    float total = 0.0f;
    for (const auto* list : {&blended, &additive}) {
        for (const ParticleInstance& particle : *list) {
            total += ParticleScreenLimit::ScreenCoverage(particle, view);
            EXPECT_NEAR(particle.Size, 9.0f * factor, 1e-4f);
        }
    }
    EXPECT_LT(factor, 1.0f);
    EXPECT_NEAR(total, 1.0f, 0.03f);
}

TEST(ParticleScreenLimitTest, AFrameWithinItsBudgetOrWithoutOneIsUntouched) {
    std::vector<ParticleInstance> blended{Particle({0.0f, 0.0f, 10.0f}, 9.0f)};
    std::vector<ParticleInstance> additive;
    EXPECT_FLOAT_EQ(ParticleScreenLimit::LimitFill(blended, additive, SquareView(), 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ParticleScreenLimit::LimitFill(blended, additive, SquareView(), 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(blended[0].Size, 9.0f);
}

// The renderer applies the camera's budget to what the scene's effects emit.
TEST(ParticleScreenLimitTest, TheRendererHoldsAFrameToItsCamerasBudget) {
    Engine::Time time;
    Engine::Scene scene;
    scene.Context().Provide(time);
    Engine::NullRenderBackend backend({400, 400});
    Engine::Renderer renderer(backend);
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.SetFieldOfView(90.0f);
    Engine::GameObject& emitter = scene.CreateGameObject("Smoke");
    emitter.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Engine::ParticleSettings settings;
    settings.BurstCount = 30;
    settings.MaxParticles = 30;
    settings.SpeedMin = settings.SpeedMax = 0.0f;
    settings.StartSize = settings.EndSize = 6.0f;
    settings.BlendMode = Engine::ParticleSettings::Blend::Alpha;
    emitter.AddComponent<Engine::ParticleEffect>(settings).Play();

    renderer.Render(scene);
    EXPECT_FLOAT_EQ(renderer.LastFrame().ParticleShrink, 1.0f);
    camera.SetParticleFillBudget(2.0f);
    renderer.Render(scene);
    EXPECT_LT(renderer.LastFrame().ParticleShrink, 0.5f);
    EXPECT_EQ(renderer.LastFrame().Particles, 30u);
}

}  // namespace
