// Navigation cost: 1000 agents walking to random destinations on a 200 m
// battlefield with buildings, per NavMesh::Update of a 60 fps frame. Compares
// the crowd's stock avoidance settings with ours, shows how the cost grows
// with the number of agents, and counts heap allocations during updates
// (steady state must allocate nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::NavCrowdSettings;
using Engine::NavMesh;
using Engine::NavMeshAgent;
using Engine::Vector3;

constexpr float FieldSize = 200.0f;
constexpr float Frame = 1.0f / 60.0f;

// Ground with a grid of buildings of random sizes and turns.
Engine::NavMeshBuildInput Battlefield() {
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, FieldSize, FieldSize);
    Engine::Random random(11);
    for (float x = -80.0f; x <= 80.0f; x += 32.0f) {
        for (float z = -80.0f; z <= 80.0f; z += 32.0f) {
            Vector3 size{random.Range(4.0f, 12.0f), random.Range(3.0f, 9.0f), random.Range(4.0f, 12.0f)};
            Vector3 center{x + random.Range(-6.0f, 6.0f), size.y * 0.5f, z + random.Range(-6.0f, 6.0f)};
            input.AddBox(center, size, Engine::Math::Euler(0.0f, random.Range(0.0f, 90.0f), 0.0f));
        }
    }
    return input;
}

struct Battle {
    Engine::Scene Scene;
    NavMesh Mesh;
    Engine::Random Random{5};
    std::vector<NavMeshAgent*> Agents;

    Battle(int count, const NavCrowdSettings& crowd) : Mesh(Battlefield(), {}, crowd) {
        for (int i = 0; i < count; ++i) {
            auto& object = Scene.CreateGameObject("Unit");
            object.GetTransform().SetPosition(RandomPoint());
            auto& agent = object.AddComponent<NavMeshAgent>();
            agent.SetStoppingDistance(0.5f);
            agent.SetDestination(RandomPoint());
            Agents.push_back(&agent);
        }
    }

    Vector3 RandomPoint() {
        float half = FieldSize * 0.5f - 2.0f;
        Engine::NavMeshHit hit;
        for (;;) {
            Vector3 p{Random.Range(-half, half), 0.0f, Random.Range(-half, half)};
            if (Mesh.SamplePosition(p, 1.0f, NavMesh::AllAreas, hit)) {
                return hit.Position;
            }
        }
    }

    // Between frames: agents that arrived (or whose planning failed) get a new
    // destination.
    void Tick() {
        for (NavMeshAgent* agent : Agents) {
            if (agent->PathPending() || agent->Velocity() != Vector3{0.0f}) {
                continue;
            }
            if (!agent->HasPath() || agent->RemainingDistance() <= agent->StoppingDistance()) {
                agent->SetDestination(RandomPoint());
            }
        }
    }
};

// Times NavMesh::Update(delta) once warmed up (paths planned, crowd spread
// out: steady state); between frames, untimed, the scenario gives its orders.
template <class Scenario>
void Measure(benchmark::State& state, Scenario& battle, float delta, int warmupFrames) {
    for (int i = 0; i < warmupFrames; ++i) {
        battle.Mesh.Update(delta);
        battle.Tick();
    }
    std::uint64_t allocations = 0;
    long moving = 0;
    long updates = 0;
    for (auto _ : state) {
        std::uint64_t before = Bench::AllocationCount();
        battle.Mesh.Update(delta);
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        for (NavMeshAgent* agent : battle.Agents) {
            moving += agent->Velocity() != Vector3{0.0f} ? 1 : 0;
        }
        battle.Tick();
        ++updates;
        state.ResumeTiming();
    }
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
    state.counters["moving"] = static_cast<double>(moving) / static_cast<double>(updates);
}

void RunUpdates(benchmark::State& state, const NavCrowdSettings& crowd, float delta = Frame) {
    Battle battle(static_cast<int>(state.range(0)), crowd);
    Measure(state, battle, delta, 300);
}

// Squads of 20 in formation, as on a battlefield: most units stand in their
// slots; every second one squad marches to a new place and forms up again.
struct Squads : Battle {
    static constexpr int Size = 20;
    float Clock = 0.0f;
    int Next = 0;

    Squads(int count, const NavCrowdSettings& crowd) : Battle(0, crowd) {
        for (int i = 0; i < count; ++i) {
            auto& object = Scene.CreateGameObject("Unit");
            auto& agent = object.AddComponent<NavMeshAgent>();
            agent.SetStoppingDistance(0.2f);
            Agents.push_back(&agent);
        }
        for (int squad = 0; squad * Size < count; ++squad) {
            March(squad, true);
        }
    }

    // Slots 1.5 m apart, five abreast, snapped to the mesh.
    void March(int squad, bool place) {
        Vector3 center = RandomPoint();
        for (int i = squad * Size; i < std::min((squad + 1) * Size, static_cast<int>(Agents.size())); ++i) {
            int slot = i - squad * Size;
            Vector3 point = center + Vector3{1.5f * static_cast<float>(slot % 5 - 2), 0.0f,
                                             1.5f * static_cast<float>(slot / 5 - 2)};
            Engine::NavMeshHit hit;
            Vector3 target = Mesh.SamplePosition(point, 10.0f, NavMesh::AllAreas, hit) ? hit.Position : point;
            if (place) {
                Agents[i]->Warp(target);
            } else {
                Agents[i]->SetDestination(target);
            }
        }
    }

    void Tick() {
        Clock += Frame;
        if (Clock >= 1.0f) {
            Clock -= 1.0f;
            int squads = (static_cast<int>(Agents.size()) + Size - 1) / Size;
            March(Next, false);
            Next = (Next + 1) % squads;
        }
    }
};

void BM_NavUpdateSquads(benchmark::State& state) {
    Squads battle(static_cast<int>(state.range(0)), NavCrowdSettings{});
    Measure(state, battle, Frame, 600);
}
BENCHMARK(BM_NavUpdateSquads)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NavUpdateStock(benchmark::State& state) {
    RunUpdates(state, NavCrowdSettings::Stock());
}
void BM_NavUpdateTuned(benchmark::State& state) {
    RunUpdates(state, NavCrowdSettings{});
}

// The march to the fight runs at time scale 10: a 60 fps frame is five crowd steps.
void BM_NavUpdateTimeScale10(benchmark::State& state) {
    RunUpdates(state, NavCrowdSettings{}, 10.0f * Frame);
}
BENCHMARK(BM_NavUpdateTimeScale10)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_NavUpdateStock)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavUpdateTuned)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NavBuild(benchmark::State& state) {
    Engine::NavMeshBuildInput input = Battlefield();
    for (auto _ : state) {
        NavMesh mesh(input);
        benchmark::DoNotOptimize(mesh.PolygonCount());
    }
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

}  // namespace
