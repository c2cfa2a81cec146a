// Physics step and queries with 1000 boxes on a ground plane.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Vector3;

// The benchmark names below repeat this number, so change them together.
constexpr int BodyCount = 1000;
constexpr float FixedDelta = 0.02f;

// 1000 unit boxes on a 200 x 200 ground: either spread out on a grid (one
// contact each) or in stacks of ten (boxes on boxes).
struct Battlefield {
    explicit Battlefield(bool stacked) {
        auto& ground = scene.CreateGameObject("Ground").AddComponent<Engine::BoxCollider>();
        ground.SetSize({200, 1, 200});
        // The ground is 1 thick and centred at -0.5, which puts its top face at y = 0, the level
        // the box heights below are counted from.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        for (int i = 0; i < BodyCount; ++i) {
            Vector3 position;
            if (stacked) {
                int column = i / 10;
                // A 10 x 10 field of stacks, 3 apart. Box 237 is in column 23, level 7: x = 3 * 3
                // - 15 = -6, y = 0.5 + 7.07 = 7.57, z = 2 * 3 - 15 = -9. The step of 1.01 leaves a
                // small gap between unit boxes, so they do not start out overlapping.
                position = {static_cast<float>(column % 10) * 3.0f - 15.0f,
                            0.5f + 1.01f * static_cast<float>(i % 10),
                            static_cast<float>(column / 10) * 3.0f - 15.0f};
            } else {
                // 40 boxes to a row and 25 rows, 1.5 apart: x runs from -30 to 28.5, z from -20 to
                // 16. A centre at 0.6 leaves a unit box 0.1 above the ground, to drop onto it.
                position = {static_cast<float>(i % 40) * 1.5f - 30.0f, 0.6f,
                            static_cast<float>(i / 40) * 1.5f - 20.0f};
            }
            auto& crate = scene.CreateGameObject("Crate");
            crate.GetTransform().SetPosition(position);
            crate.AddComponent<Engine::BoxCollider>();
            bodies.push_back(&crate.AddComponent<Engine::Rigidbody>());
        }
        // Let them land and settle.
        for (int i = 0; i < 50; ++i) {
            // 50 steps of 0.02 make one simulated second.
            world.Step(FixedDelta);
        }
    }

    // Boxes at rest may fall asleep and then cost the step little, so the awake benchmarks call
    // this before each step. The wake-up loop is part of their measured time.
    void KeepAwake() {
        for (Engine::Rigidbody* body : bodies) {
            body->WakeUp();
        }
    }

    Engine::PhysicsWorld world;
    Engine::Scene scene;
    // The comma expression registers the world in the scene's context while members are being
    // initialised, before the constructor body adds colliders and bodies. It must stay below world
    // and scene, which it uses; the bool itself is not read.
    bool provided = (scene.Context().Provide(world), true);
    std::vector<Engine::Rigidbody*> bodies;
};

void BM_PhysicsStep_1000AwakeOnGrid(benchmark::State& state) {
    Battlefield field(false);
    for (auto _ : state) {
        field.KeepAwake();
        field.world.Step(FixedDelta);
    }
}
BENCHMARK(BM_PhysicsStep_1000AwakeOnGrid)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_1000AwakeInStacks(benchmark::State& state) {
    Battlefield field(true);
    for (auto _ : state) {
        field.KeepAwake();
        field.world.Step(FixedDelta);
    }
}
BENCHMARK(BM_PhysicsStep_1000AwakeInStacks)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_1000Asleep(benchmark::State& state) {
    Battlefield field(false);
    // Four more simulated seconds without KeepAwake, after the one in the constructor, give the
    // boxes time to come to rest before the timing starts.
    for (int i = 0; i < 200; ++i) {
        field.world.Step(FixedDelta);
    }
    for (auto _ : state) {
        field.world.Step(FixedDelta);
    }
}
BENCHMARK(BM_PhysicsStep_1000Asleep)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere_Among1000(benchmark::State& state) {
    Battlefield field(false);
    // Declared outside the loop so that its storage can be reused from one query to the next.
    std::vector<Engine::Collider*> found;
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state) {
        field.world.OverlapSphere({0, 0.5f, 0}, radius, Engine::PhysicsWorld::AllLayers, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapSphere_Among1000)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_Linecast_Among1000(benchmark::State& state) {
    Battlefield field(false);
    Engine::RaycastHit hit;
    for (auto _ : state) {
        // Along a row of boxes from outside the field: the first box stops it.
        bool found =
            field.world.Linecast({-40, 0.5f, 0.1f}, {40, 0.5f, 0.1f}, Engine::PhysicsWorld::AllLayers, hit);
        // Nothing else reads the answer, so this keeps the compiler from dropping it.
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Linecast_Among1000)->Unit(benchmark::kMicrosecond);

}  // namespace
