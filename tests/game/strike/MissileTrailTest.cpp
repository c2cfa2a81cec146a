#include "strike/MissileTrail.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Scene.h"

using namespace Engine;
using namespace Volley;

// The missile is hidden between strikes and shown again at the spawn point:
// the smoke of the last flight must not reappear where that flight ended,
// and the new flight smokes from its start.
TEST(MissileTrail, ShowingTheMissileAgainStartsAFreshTrail) {
    Scene scene;
    GameObject& missile = scene.CreateGameObject("Missile");
    GameObject& trail = scene.CreateGameObject("Trail", &missile.GetTransform());
    ParticleSettings smoke;
    smoke.BurstCount = 0;
    smoke.EmissionRate = 50.0f;
    smoke.Looping = true;
    smoke.LifetimeMin = smoke.LifetimeMax = 10.0f;
    auto& effect = trail.AddComponent<ParticleEffect>(smoke);
    trail.AddComponent<MissileTrail>().SetSmoke(effect);
    missile.SetActive(false);  // as the game builds it: hidden until the first strike

    missile.SetActive(true);
    effect.Simulate(0.5f);
    ASSERT_GT(effect.ParticleCount(), 10u);
    missile.SetActive(false);
    missile.SetActive(true);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_TRUE(effect.IsEmitting());
    effect.Simulate(0.1f);
    EXPECT_GT(effect.ParticleCount(), 0u);
    scene.Clear();
}
