/*
 * Checks particle effects by playing them and reading back the instances they would hand to
 * drawing. Most tests step an effect directly with Simulate, which keeps the arithmetic exact;
 * those about game time go through Frame, which advances the clock and then runs the scene.
 * Speeds, lifetimes and spread are mostly fixed so that positions can be worked out by hand, and
 * the tests of random variation check ranges instead.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Color;
using Engine::ParticleEffect;
using Engine::ParticleInstance;
using Engine::ParticleSettings;
using Engine::Vector3;

// Settings without randomness in speed, lifetime or direction: each particle flies straight ahead
// at 2 m/s for 1 s. Tests then change just the fields they are about.
ParticleSettings Burst(int count) {
    ParticleSettings settings;
    settings.BurstCount = count;
    settings.LifetimeMin = settings.LifetimeMax = 1.0f;
    settings.SpeedMin = settings.SpeedMax = 2.0f;
    settings.SpreadAngle = 0.0f;
    return settings;
}

class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffect& AddEffect(const ParticleSettings& settings, const Vector3& position = Vector3{0.0f}) {
        Engine::GameObject& object = scene.CreateGameObject("Effect");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<ParticleEffect>(settings);
    }

    // Collects into a fresh vector, so the result holds this effect's particles alone and stays
    // unchanged while the effect moves on.
    std::vector<ParticleInstance> Instances(const ParticleEffect& effect) {
        std::vector<ParticleInstance> out;
        effect.CollectInstances(out);
        return out;
    }

    // One frame of the scene at the given real delta.
    void Frame(float delta) {
        // The clock goes first, so that the updates below see this frame's delta.
        time.Advance(delta);
        scene.RunStart();
        scene.RunUpdate();
    }

    // Declared before the scene, so it is destroyed after it and outlives the effects that use it.
    Engine::Time time;
    Engine::Scene scene;
    // An initialiser used for its side effect: the comma expression registers the clock and yields
    // true. Members initialise in declaration order, so this must stay below both time and scene.
    bool provided = (scene.Context().Provide(time), true);
};

TEST_F(ParticleEffectTest, ABurstFliesAlongTheForwardAndDiesAfterItsLifetime) {
    ParticleEffect& effect = AddEffect(Burst(5), {1.0f, 2.0f, 3.0f});
    effect.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));  // forward is +x
    EXPECT_FALSE(effect.IsAlive());
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 5u);
    EXPECT_FALSE(effect.IsEmitting());  // a burst alone emits nothing later
    EXPECT_TRUE(effect.IsAlive());

    // Half a second at 2 m/s is 1 m along +x, from x = 1 to x = 2.
    effect.Simulate(0.5f);
    for (const ParticleInstance& particle : Instances(effect)) {
        EXPECT_NEAR(particle.Position.x, 2.0f, 1e-4f);
        EXPECT_NEAR(particle.Position.y, 2.0f, 1e-4f);
        EXPECT_NEAR(particle.Position.z, 3.0f, 1e-4f);
    }
    // The age is now 1.1 s, past the 1 s lifetime.
    effect.Simulate(0.6f);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffectTest, SizeAndColourFollowTheAgeOfEachParticle) {
    ParticleSettings settings = Burst(1);
    settings.StartSize = 1.0f;
    settings.EndSize = 3.0f;
    settings.ColorOverLife = {{0.0f, Color{1.0f, 1.0f, 0.0f, 1.0f}},
                              {0.5f, Color{1.0f, 0.0f, 0.0f, 1.0f}},
                              {1.0f, Color{0.0f, 0.0f, 0.0f, 0.0f}}};
    ParticleEffect& effect = AddEffect(settings);
    effect.Play();
    // A quarter through life the size is 1 + (3 - 1) * 0.25 = 1.5, and the colour is half-way
    // between the keys at 0 and 0.5.
    effect.Simulate(0.25f);
    ParticleInstance quarter = Instances(effect).at(0);
    EXPECT_FLOAT_EQ(quarter.Size, 1.5f);
    EXPECT_EQ(quarter.Tint, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    // At age 0.75 the size is 2.5 and the colour is half-way between the last two keys, so red and
    // alpha are both 0.5.
    effect.Simulate(0.5f);
    ParticleInstance late = Instances(effect).at(0);
    EXPECT_FLOAT_EQ(late.Size, 2.5f);
    EXPECT_NEAR(late.Tint.R, 0.5f, 1e-5f);
    EXPECT_NEAR(late.Tint.A, 0.5f, 1e-5f);
}

// The fade towards the ground needs both a length and a ground; either alone fades nothing.
TEST_F(ParticleEffectTest, InstancesFadeTowardsTheGroundOnlyWithAFadeLengthAndAGround) {
    struct Case {
        float Fade;
        bool Ground;
        float Height;
        float PerMetre;
    };
    // With a fade of 2 m the strength per metre is 1 / 2 = 0.5. The cases lacking a fade or a
    // ground expect the NoGround height and a factor of 1.
    const Case cases[] = {
        {2.0f, true, 1.5f, 0.5f},
        {0.0f, true, ParticleInstance::NoGround, 1.0f},
        {2.0f, false, ParticleInstance::NoGround, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade " << c.Fade << " ground " << c.Ground);
        ParticleSettings settings = Burst(1);
        settings.GroundFade = c.Fade;
        ParticleEffect& effect = AddEffect(settings);
        if (c.Ground) {
            effect.SetGround(1.5f);
        }
        effect.Play();
        ParticleInstance particle = Instances(effect).at(0);
        EXPECT_EQ(particle.GroundHeight, c.Height);
        EXPECT_EQ(particle.PerGroundMetre, c.PerMetre);
    }
}

TEST_F(ParticleEffectTest, EachParticleKeepsItsOwnSizeAndShadeWithinTheVariation) {
    ParticleSettings settings = Burst(64);
    // Equal start and end sizes, like the two equal colours below, take age out of the result, so
    // any difference comes from the variation.
    settings.StartSize = settings.EndSize = 2.0f;
    settings.ColorOverLife = {Color{0.5f, 0.4f, 0.3f, 0.8f}, Color{0.5f, 0.4f, 0.3f, 0.8f}};
    settings.SizeVariation = 0.3f;
    settings.ShadeVariation = 0.2f;
    ParticleEffect& effect = AddEffect(settings);
    effect.Play();
    effect.Simulate(0.1f);
    const std::vector<ParticleInstance> early = Instances(effect);
    float smallest = 10.0f;
    float largest = 0.0f;
    for (const ParticleInstance& particle : early) {
        EXPECT_GE(particle.Size, 2.0f * 0.7f - 1e-4f);
        EXPECT_LE(particle.Size, 2.0f * 1.3f + 1e-4f);
        // Dividing by the base red gives the particle's brightness factor, which green must share.
        const float shade = particle.Tint.R / 0.5f;
        EXPECT_GE(shade, 0.8f - 1e-4f);
        EXPECT_LE(shade, 1.2f + 1e-4f);
        EXPECT_NEAR(particle.Tint.G / 0.4f, shade, 1e-4f) << "the hue stays, only the brightness varies";
        // Shade variation leaves the opacity alone.
        EXPECT_FLOAT_EQ(particle.Tint.A, 0.8f);
        smallest = std::min(smallest, particle.Size);
        largest = std::max(largest, particle.Size);
    }
    // Sizes may run from 1.4 to 2.6, a range of 1.2; 64 particles must cover more than half of it.
    EXPECT_GT(largest - smallest, 0.6f) << "the sizes barely vary";
    // Kept for life, not drawn anew every frame.
    effect.Simulate(0.1f);
    const std::vector<ParticleInstance> later = Instances(effect);
    // The loop below pairs particles by index, which needs equal counts and an unchanged order.
    ASSERT_EQ(later.size(), early.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        EXPECT_FLOAT_EQ(later[i].Size, early[i].Size);
        EXPECT_EQ(later[i].Tint, early[i].Tint);
    }
}

TEST_F(ParticleEffectTest, GravityAndDragBendAndSlowTheFlight) {
    ParticleSettings settings = Burst(1);
    settings.Gravity = 10.0f;
    ParticleEffect& falling = AddEffect(settings);
    falling.Play();
    for (int step = 0; step < 10; ++step) {
        falling.Simulate(0.05f);
    }
    // Semi-implicit Euler over 10 steps of 0.05 s: y = -g dt² (1 + ... + 10).
    ParticleInstance fallen = Instances(falling).at(0);
    // 10 * 0.0025 * 55 = 1.375 m down, while z still covers 2 m/s * 0.5 s = 1 m.
    EXPECT_NEAR(fallen.Position.y, -10.0f * 0.05f * 0.05f * 55.0f, 1e-4f);
    EXPECT_NEAR(fallen.Position.z, 1.0f, 1e-4f);

    settings.Gravity = 0.0f;
    settings.Drag = 1.0f;
    ParticleEffect& dragged = AddEffect(settings);
    dragged.Play();
    // The drag of 1 over 0.5 s leaves 1 m/s, which then moves the particle 0.5 m.
    dragged.Simulate(0.5f);  // speed halves before the move
    EXPECT_NEAR(Instances(dragged).at(0).Position.z, 0.5f, 1e-4f);
}

TEST_F(ParticleEffectTest, DirectionsStayInsideTheSpreadCone) {
    ParticleSettings settings = Burst(200);
    settings.SpreadAngle = 25.0f;
    ParticleEffect& effect = AddEffect(settings);
    effect.Play();
    effect.Simulate(0.5f);
    float minCos = std::cos(25.0f * Engine::Math::Deg2Rad);
    float smallestCos = 1.0f;
    for (const ParticleInstance& particle : Instances(effect)) {
        // The effect sits at the origin, so a normalised position is the flight direction, and its
        // z is the cosine of the angle to the forward axis.
        Vector3 direction = glm::normalize(particle.Position);
        EXPECT_GE(direction.z, minCos - 1e-4f);
        smallestCos = std::min(smallestCos, direction.z);
    }
    // The cone is filled, not just its axis.
    EXPECT_LT(smallestCos, std::cos(15.0f * Engine::Math::Deg2Rad));
}

TEST_F(ParticleEffectTest, TimedEmissionRunsForItsDurationOrUntilStopped) {
    ParticleSettings settings = Burst(0);
    settings.EmissionRate = 10.0f;
    settings.Duration = 0.5f;
    // Longer than the 2 s simulated, so no particle expires and the count equals the number
    // emitted.
    settings.LifetimeMin = settings.LifetimeMax = 10.0f;
    ParticleEffect& timed = AddEffect(settings);
    timed.Play();
    for (int step = 0; step < 20; ++step) {
        timed.Simulate(0.1f);
    }
    // 10 per second for 0.5 s gives 5, though the simulation runs on to 2 s.
    EXPECT_EQ(timed.ParticleCount(), 5u);
    EXPECT_FALSE(timed.IsEmitting());

    settings.Looping = true;
    ParticleEffect& looping = AddEffect(settings);
    looping.Play();
    for (int step = 0; step < 20; ++step) {
        looping.Simulate(0.1f);
    }
    // Looping ignores the 0.5 s end: 10 per second for 2 s gives 20.
    EXPECT_EQ(looping.ParticleCount(), 20u);
    // Stop ends the emission but lets live particles fly on; Clear removes those too.
    looping.Stop();
    looping.Simulate(0.1f);
    EXPECT_EQ(looping.ParticleCount(), 20u);
    EXPECT_TRUE(looping.IsAlive());
    looping.Clear();
    EXPECT_FALSE(looping.IsAlive());
}

TEST_F(ParticleEffectTest, NeverHoldsMoreThanItsMaximum) {
    ParticleSettings settings = Burst(50);
    settings.MaxParticles = 8;
    settings.EmissionRate = 100.0f;
    settings.Looping = true;
    ParticleEffect& effect = AddEffect(settings);
    effect.Play();
    // The burst of 50 alone exceeds the limit of 8, and the emission would add 20 more in this
    // step.
    effect.Simulate(0.2f);
    EXPECT_EQ(effect.ParticleCount(), 8u);
}

TEST_F(ParticleEffectTest, RunsOnGameTimeSoSlowMotionSlowsIt) {
    ParticleEffect& effect = AddEffect(Burst(1));
    effect.Play();
    Frame(0.1f);
    Frame(0.1f);
    // Two frames of 0.1 s at 2 m/s make 0.4 m.
    EXPECT_NEAR(Instances(effect).at(0).Position.z, 0.4f, 1e-4f);

    time.SetTimeScale(0.0f);
    Frame(0.1f);
    EXPECT_NEAR(Instances(effect).at(0).Position.z, 0.4f, 1e-4f);

    // 0.2 s at quarter speed is 0.05 s of game time, which adds 0.1 m.
    time.SetTimeScale(0.25f);
    Frame(0.2f);
    EXPECT_NEAR(Instances(effect).at(0).Position.z, 0.5f, 1e-4f);
}

TEST_F(ParticleEffectTest, AnEffectThatRanOutFliesAgainWhenPlayedAgain) {
    // Lifetime 1 s at 2 m/s: the burst is gone after four 0.3 s frames, and
    // the effect sits out the updates that follow until it plays again.
    ParticleEffect& effect = AddEffect(Burst(1));
    // Has not played at all during the frames below, so it tests a first start after idling beside
    // the other's restart.
    ParticleEffect& other = AddEffect(Burst(1));
    effect.Play();
    for (int i = 0; i < 5; ++i) {
        Frame(0.3f);
    }
    EXPECT_FALSE(effect.IsAlive());
    other.Play();
    effect.Play();
    // Both must move in each of these two frames: a skipped update would leave 0.2 m, and a
    // doubled one would overshoot 0.4 m.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_NEAR(Instances(effect).at(0).Position.z, 0.4f, 1e-4f);
    EXPECT_NEAR(Instances(other).at(0).Position.z, 0.4f, 1e-4f);
}

TEST_F(ParticleEffectTest, PlayOnAwakeStartsWhenTheObjectFirstBecomesActive) {
    ParticleSettings settings = Burst(3);
    settings.PlayOnAwake = true;
    ParticleEffect& effect = AddEffect(settings);
    // No Play call comes before this: adding the component to an active object already released
    // the burst.
    EXPECT_EQ(effect.ParticleCount(), 3u);
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    ParticleSettings settings = Burst(10);
    settings.SpreadAngle = 90.0f;
    // The maximum stays 2 from Burst, so speed is random too, along with the wide spread of
    // directions.
    settings.SpeedMin = 1.0f;
    settings.Seed = 42;
    ParticleEffect& first = AddEffect(settings);
    ParticleEffect& second = AddEffect(settings);
    first.Play();
    second.Play();
    first.Simulate(0.3f);
    second.Simulate(0.3f);
    auto a = Instances(first);
    auto b = Instances(second);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly: equal seeds and equal steps must repeat the same arithmetic.
        EXPECT_EQ(a[i].Position, b[i].Position);
    }
}

}  // namespace
