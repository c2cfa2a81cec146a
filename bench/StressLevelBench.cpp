// Stress level: a battlefield of 250, 500 or 1000 shipped units (riflemen,
// assault troops, shotgunners, officers and some tank columns), written as
// level content by the benchmark, built by the game's own level builder and
// run on the real frame loop: logic, physics and navigation of the whole
// game scene. The three sizes show how the cost grows with the units.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "SteadyFrames.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "screens/FightStarterUI.h"
#include "strike/MovementControll.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float FieldSize = 240.0f;
constexpr int SquadSize = 25;
constexpr int SquadsPerRow = 8;
constexpr float CellSize = 28.0f;
// One squad in this many of an army is a tank column; the others are
// infantry. Counted within each army so that both sides get the same mix and
// the fight kills about as many units at every size (counted over the whole
// field, the 250-unit level gave its only tanks to the player, and a third
// fewer units died there than in the bigger fights). It divides the five
// squads of an army at 250 units, so every size has the same share of tanks:
// one in ten gave the 250-unit level none at all, while a tank costs the
// frame several soldiers, and the sizes no longer compared like with like.
constexpr int TankSquadEvery = 5;

bool IsTankSquad(int squadInArmy) {
    return squadInArmy % TankSquadEvery == TankSquadEvery - 1;
}

json Vec(float x, float y, float z) {
    return json::array({x, y, z});
}

json Point(const std::string& name, float x, float y, float z, float pitch) {
    return {{"name", name}, {"position", Vec(x, y, z)}, {"rotation", Vec(pitch, 0.0f, 0.0f)}};
}

// A triangle of three stops around the squad's cell, each a square
// formation; tanks stand wider apart.
json Route(const std::string& path, float cx, float cz, bool tanks) {
    json stops = json::array();
    const std::array<std::array<float, 3>, 3> corners{
        {{-10.0f, -10.0f, 45.0f}, {10.0f, -8.0f, 160.0f}, {0.0f, 10.0f, 280.0f}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        std::string name = "Stop" + std::to_string(i);
        stops.push_back({{"name", name},
                         {"position", Vec(cx + corners[i][0], 0.0f, cz + corners[i][1])},
                         {"rotation", Vec(0.0f, corners[i][2], 0.0f)},
                         {"components",
                          {{{"type", "UnitsWaypoint"},
                            {"_waitDuration", 1.5f},
                            {"_centerPoint", path + "/" + name},
                            {"_minMaxRotationAngle", json::array({-20.0f, 20.0f})},
                            {"_noise", 0.2f},
                            {"_noiseSpread", tanks ? 4.5f : 2.0f}}}}});
    }
    return stops;
}

const char* UnitKind(int squad, int unit, bool tanks) {
    if (tanks) {
        return "units/tank.json";
    }
    static constexpr std::array<const char*, 4> Infantry{"units/rifleman.json", "units/assault.json",
                                                         "units/shotgunner.json", "units/officer.json"};
    return unit == 0 ? Infantry[3] : Infantry[static_cast<std::size_t>(squad + unit) % 3];
}

// The squads with global indices [first, first + count), under `side`.
json Army(const std::string& side, int first, int count) {
    json squads = json::array();
    json children = json::array();
    for (int s = first; s < first + count; ++s) {
        float cx = -98.0f + CellSize * static_cast<float>(s % SquadsPerRow);
        float cz = -98.0f + CellSize * static_cast<float>(s / SquadsPerRow);
        std::string squadName = "S" + std::to_string(s);
        std::string routePath = side + "/" + squadName + "Route";
        json units = json::array();
        bool tanks = IsTankSquad(s - first);
        float spacing = tanks ? 4.0f : 1.5f;
        for (int u = 0; u < SquadSize; ++u) {
            std::string name = squadName + "_" + std::to_string(u);
            children.push_back({{"instance", UnitKind(s, u, tanks)},
                                {"name", name},
                                {"position", Vec(cx + spacing * static_cast<float>(u % 5), 0.0f,
                                                 cz + spacing * static_cast<float>(u / 5))}});
            units.push_back(side + "/" + name);
        }
        children.push_back({{"name", squadName + "Route"}, {"children", Route(routePath, cx, cz, tanks)}});
        squads.push_back({{"units", units},
                          {"points", {routePath + "/Stop0", routePath + "/Stop1", routePath + "/Stop2"}}});
    }
    return {{"name", side},
            {"components", {{{"type", "LevelUnits"}, {"_squads", squads}}}},
            {"children", children}};
}

json StressLevel(int units) {
    int squads = units / SquadSize;
    json environment = {
        {"name", "Environment"},
        {"components", {{{"type", "LevelEnvironment"}}}},
        {"children",
         {{{"name", "Ground"},
           {"scale", Vec(FieldSize, 1.0f, FieldSize)},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", "Grass"}},
             {{"type", "BoxCollider"}, {"size", Vec(1.0f, 0.02f, 1.0f)}}}}},
          {{"name", "Walkable"},
           {"components", {{{"type", "NavMeshSurface"}, {"size", json::array({FieldSize, FieldSize})}}}}}}}};
    json points = {{"name", "Points"},
                   {"components",
                    {{{"type", "LevelPoints"},
                      {"MissileSpawn", "Points/MissileSpawn"},
                      {"FightCamera", "Points/FightCamera"},
                      {"StartCamera", "Points/StartCamera"}}}},
                   {"children",
                    {Point("MissileSpawn", 0.0f, 60.0f, -150.0f, 20.0f),
                     Point("FightCamera", 0.0f, 80.0f, -140.0f, 35.0f),
                     Point("StartCamera", 0.0f, 70.0f, -145.0f, 30.0f)}}};
    return {{"template", "Stress"},
            {"root",
             {{"name", "Stress"},
              {"components",
               {{{"type", "Level"}, {"_enemyLevelUnits", "Enemy"}, {"_playerLevelUnits", "Player"}}}},
              {"children",
               {environment, points, Army("Enemy", 0, squads / 2),
                Army("Player", squads / 2, squads - squads / 2)}}}}};
}

// A content folder holding the shipped content, with the stress level as
// the only level of the only catalogue. Removed with the object.
class StressContent {
public:
    explicit StressContent(int units)
        : _root(fs::temp_directory_path() / ("volley-stress-" + std::to_string(getpid()))) {
        fs::remove_all(_root);
        fs::create_directories(_root / "levels");
        for (const auto& entry : fs::directory_iterator(VOLLEY_CONTENT_DIR)) {
            if (entry.path().filename() != "levels") {
                fs::create_directory_symlink(entry.path(), _root / entry.path().filename());
            }
        }
        std::ofstream(_root / "levels/catalogs.json")
            << json{{"type", "LevelsCatalogsCatalog"}, {"_catalogs", {"levels/main_catalog.json"}}};
        std::ofstream(_root / "levels/main_catalog.json")
            << json{{"type", "LevelsCatalog"}, {"_levels", {"levels/stress.json"}}};
        std::ofstream(_root / "levels/stress.json") << StressLevel(units);
    }
    ~StressContent() { fs::remove_all(_root); }
    StressContent(const StressContent&) = delete;
    StressContent& operator=(const StressContent&) = delete;

    const fs::path& Root() const { return _root; }

private:
    fs::path _root;
};

int Count(Volley::UnitSequence units, Volley::MilitantUnit::State patrol) {
    int count = 0;
    units.ForEach([&](Volley::MilitantUnit& unit) { count += unit.PatrolState() == patrol ? 1 : 0; });
    return count;
}

int Alive(Volley::Level& level) {
    return level.EnemyLevelUnits().GetAliveUnits().Count() + level.PlayerLevelUnits().GetAliveUnits().Count();
}

// The whole game on the stress level, seeded, after `warmupFrames` frames of
// patrol: the squads are spread over walking and waiting.
struct StressGame {
    StressGame(int units, int warmupFrames) : Files(units) {
        Engine::Random::Shared().Seed(3);
        Volley::RegisterGameContent(Components, Assets);
        Content.emplace(Files.Root(), Components, Assets);
        Game.emplace(Application.GetScene(), *Content);
        Game->Start();
        Level = Game->GetContainer().Resolve<Volley::LevelBuilder>().CurrentLevel();
        for (int i = 0; i < warmupFrames; ++i) {
            Application.RunFrame();
        }
    }
    // The game scene's services go before the scene's objects.
    ~StressGame() {
        Game.reset();
        Application.GetScene().Clear();
    }
    StressGame(const StressGame&) = delete;
    StressGame& operator=(const StressGame&) = delete;

    StressContent Files;
    Engine::Application Application{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore Preferences;
    Engine::MemoryAnalytics Analytics;
    bool Provided = (Application.Context().Provide(Preferences, Analytics), true);
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    std::optional<Engine::AssetDatabase> Content;
    std::optional<Volley::GameScene> Game;
    Volley::Level* Level = nullptr;
};

constexpr int WarmupFrames = 300;

// One 60 fps frame of the whole game scene with the stress level patrolling
// between strikes (the strike controller waits for a button that nobody
// presses), after 5 s of warm-up so the squads are spread over walking and waiting.
void BM_StressLevelFrame(benchmark::State& state) {
    int units = static_cast<int>(state.range(0));
    StressGame stress(units, WarmupFrames);
    Volley::Level& level = *stress.Level;
    long walking = 0;
    bool settled = false;
    Bench::RunSteadyFrames(state, [&] {
        stress.Application.RunFrame();
        // The settling frame runs before timing starts; after it, counting
        // the walkers (a walk over every unit) is kept out of the frame's time.
        if (!settled) {
            settled = true;
            return;
        }
        state.PauseTiming();
        walking += Count(level.EnemyLevelUnits().GetAliveUnits(), Volley::MilitantUnit::State::Walking) +
                   Count(level.PlayerLevelUnits().GetAliveUnits(), Volley::MilitantUnit::State::Walking);
        state.ResumeTiming();
    });
    state.counters["units"] = Alive(level);
    // How busy the battlefield was: the mean share of units on their way.
    state.counters["walking_share"] =
        static_cast<double>(walking) / (static_cast<double>(state.iterations()) * units);
    state.counters["us_per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The same 10 s of game time at every size, so all average the same phases of the routes.
BENCHMARK(BM_StressLevelFrame)->Arg(250)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// What one agent was told while the game ran: where to go, from which frame
// on, and how fast.
struct Order {
    int Frame;
    int Agent;
    Engine::Vector3 Destination;
    float Speed;
};

struct AgentStart {
    Engine::Vector3 Position;
    float Radius, Height, Speed, Acceleration, AngularSpeed, StoppingDistance;
    int AreaMask;
    bool Moving;
    Engine::Vector3 Destination;
};

// The anchor the frame is measured against: the stress level's own agents,
// with the orders the game gave them over the same 10 s as
// BM_StressLevelFrame, replayed on a crowd with the library's own parameters
// (every agent, walking or standing, gets full avoidance, visibility and
// topology optimisation every step). Navigation alone: no physics, no game
// logic, no presentation; only NavMesh::Update is timed.
void BM_StressLevelStockCrowd(benchmark::State& state) {
    constexpr int Frames = 600;
    int units = static_cast<int>(state.range(0));
    std::vector<AgentStart> starts;
    std::vector<Order> orders;
    std::optional<Engine::NavMeshBuildInput> input;
    {
        StressGame stress(units, WarmupFrames);
        std::vector<Engine::NavMeshAgent*> agents;
        stress.Application.GetScene().FindComponents(agents);
        for (Engine::NavMeshAgent* agent : agents) {
            bool moving = agent->PathPending() ||
                          (agent->HasPath() && agent->RemainingDistance() > agent->StoppingDistance());
            starts.push_back({agent->GetTransform().Position(), agent->Radius(), agent->Height(),
                              agent->Speed(), agent->Acceleration(), agent->AngularSpeed(),
                              agent->StoppingDistance(), agent->AreaMask(), moving, agent->Destination()});
        }
        // The game's orders, read back frame by frame.
        std::vector<Engine::Vector3> destinations;
        std::vector<float> speeds;
        for (const AgentStart& start : starts) {
            destinations.push_back(start.Destination);
            speeds.push_back(start.Speed);
        }
        for (int frame = 0; frame < Frames; ++frame) {
            stress.Application.RunFrame();
            for (std::size_t i = 0; i < agents.size(); ++i) {
                if (agents[i]->Destination() != destinations[i] || agents[i]->Speed() != speeds[i]) {
                    destinations[i] = agents[i]->Destination();
                    speeds[i] = agents[i]->Speed();
                    orders.push_back({frame, static_cast<int>(i), destinations[i], speeds[i]});
                }
            }
        }
        input.emplace(Engine::NavMeshBuildInput::FromObject(stress.Level->GetGameObject()));
    }

    Engine::NavMesh mesh(*input, Volley::LevelBuilder::NavMeshSettings(), Engine::NavCrowdSettings::Stock());
    Engine::Scene scene;
    scene.Context().Provide(mesh);
    std::vector<Engine::NavMeshAgent*> agents;
    for (const AgentStart& start : starts) {
        Engine::GameObject& object = scene.CreateGameObject("Agent");
        object.GetTransform().SetPosition(start.Position);
        auto& agent = object.AddComponent<Engine::NavMeshAgent>();
        agent.SetRadius(start.Radius);
        agent.SetHeight(start.Height);
        agent.SetSpeed(start.Speed);
        agent.SetAcceleration(start.Acceleration);
        agent.SetAngularSpeed(start.AngularSpeed);
        agent.SetStoppingDistance(start.StoppingDistance);
        agent.SetAreaMask(start.AreaMask);
        if (start.Moving) {
            agent.SetDestination(start.Destination);
        }
        agents.push_back(&agent);
    }
    mesh.Update(1.0f / 60.0f);
    std::size_t next = 0;
    int frame = 0;
    long moving = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (; next < orders.size() && orders[next].Frame <= frame; ++next) {
            agents[static_cast<std::size_t>(orders[next].Agent)]->SetSpeed(orders[next].Speed);
            agents[static_cast<std::size_t>(orders[next].Agent)]->SetDestination(orders[next].Destination);
        }
        std::uint64_t before = Bench::AllocationCount();
        state.ResumeTiming();
        mesh.Update(1.0f / 60.0f);
        state.PauseTiming();
        allocations += Bench::AllocationCount() - before;
        for (Engine::NavMeshAgent* agent : agents) {
            moving += agent->Velocity() != Engine::Vector3{0.0f} ? 1 : 0;
        }
        ++frame;
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["orders"] = static_cast<double>(orders.size());
    state.counters["moving_share"] = static_cast<double>(moving) / (static_cast<double>(state.iterations()) *
                                                                    static_cast<double>(agents.size()));
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    scene.Clear();
}
BENCHMARK(BM_StressLevelStockCrowd)->Arg(250)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// Steady frames of the stress level's fight: the Fight button is pressed
// after the warm-up, the armies march at time scale 10 to their fight points
// (untimed), and the frames of the Fight state are timed from its second
// frame on (the first builds the death schedule): 4 s of game time in which
// every loser and some winners die and every living unit re-aims.
void BM_StressFightFrame(benchmark::State& state) {
    int units = static_cast<int>(state.range(0));
    StressGame stress(units, WarmupFrames);
    Engine::Container& services = stress.Game->GetContainer();
    auto& strike = services.Resolve<Volley::MovementControll>();
    Engine::Transform* fight = strike.FightStarter()->GetTransform().Find("Fight");
    fight->GetGameObject().GetComponent<Engine::Button>()->Click();
    int marchFrames = 0;
    while (strike.CurrentState() != Volley::MovementControll::State::Fight && marchFrames < 2000) {
        stress.Application.RunFrame();
        ++marchFrames;
    }
    // The routine waits a frame, then schedules the deaths.
    stress.Application.RunFrame();
    int before = Alive(*stress.Level);
    Bench::RunSteadyFrames(state, [&] { stress.Application.RunFrame(); });
    state.counters["march_frames"] = marchFrames;
    state.counters["units"] = before;
    state.counters["deaths"] = before - Alive(*stress.Level);
    state.counters["time_scale"] = stress.Application.GetTime().TimeScale();
}
// The 4 s in which the deaths fall.
BENCHMARK(BM_StressFightFrame)->Arg(250)->Arg(1000)->Iterations(239)->Unit(benchmark::kMillisecond);

}  // namespace
