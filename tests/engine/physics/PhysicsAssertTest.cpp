/*
 * Checks that the physics world dies with a readable message when it is given a layer outside its
 * range, or is stepped again from inside a collision callback.
 */
#include <gtest/gtest.h>

#include "engine/core/AssertDeathTest.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

class PhysicsDeathTest : public PhysicsTesting::PhysicsFixture {
protected:
    void SetUp() override {
#ifdef NDEBUG
        // Skipping in SetUp also keeps the test body from running, so EXPECT_DEATH never waits for
        // an assert that is compiled out.
        GTEST_SKIP() << "asserts are off in this build";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace

TEST_F(PhysicsDeathTest, ALayerOutsideTheWorldsLayers) {
    for (auto [a, b] : {std::pair{-1, 0}, std::pair{0, Engine::PhysicsWorld::LayerCount}}) {
        EXPECT_DEATH(physics.SetLayerCollision(a, b, false), "physics layers are 0 to LayerCount - 1")
            << a << b;
        EXPECT_DEATH(physics.LayersCollide(a, b), "physics layers are 0 to LayerCount - 1") << a << b;
    }
}

TEST_F(PhysicsDeathTest, AStepFromInsideACollisionCallback) {
    Ground();
    Engine::SphereCollider& ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f);
    Body(ball);
    // The ball starts 0.1 above the ground, so it lands well within the 100 steps below.
    Probe(ball).WhenEntered = [this](const Engine::Collision&) { physics.Step(time.FixedDelta()); };
    EXPECT_DEATH(Step(100), "called from a collision callback");
}
