// Units cost: the whole frame (unit and squad machines, patrol observers,
// panic checks, navigation) of squads of 20 patrolling three-stop routes on a
// large flat battlefield, on the headless application's frame loop. Run at
// 100 and 1000 units to see the cost grow with the number of units.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SteadyFrames.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "presentation/BaseMilitantPresenter.h"
#include "strike/MissileService.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/InfantryUnit.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicService.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/UnitsSquad.h"
#include "units/UnitsWaypoint.h"

namespace {

using Engine::Vector3;

constexpr float FieldSize = 240.0f;
constexpr int SquadSize = 20;

// Shows nothing; turns really turn, as a presenter's would.
class SilentPresenter final : public Volley::BaseMilitantPresenter {
public:
    void PlayRunning() override {}
    void PlayWalking() override {}
    void PlayIdle() override {}
    void PlayShooting() override {}
    void StopShooting() override {}
    Engine::Tween RotateTo(const Engine::Quaternion& rotate, float duration) override {
        return Engine::Tweens::Rotate(GetTransform(), rotate, duration);
    }
    Engine::Tween RotateShootTarget(Engine::Transform&, float) override {
        return Engine::Tweens::Sequence(*this);
    }
    void PlayExplode(Volley::ExplosionData) override {}
    void PlayDeath() override {}
};

struct Battlefield {
    Engine::Application App{std::make_unique<Engine::HeadlessPlatform>()};
    std::unique_ptr<Engine::NavMesh> Mesh;
    Volley::UnitConfig Config{3.0f, 6.0f, 0.3f, 2.0f, 5, 10, false};
    Volley::UnitsPanicServiceConfig PanicConfig{8.0f, {-30.0f, 30.0f}, 2.0f};
    Volley::MissileService* Missile = nullptr;
    std::unique_ptr<Volley::UnitsPanicService> Panic;
    Engine::Container Services;
    std::vector<std::unique_ptr<Volley::UnitsSquad>> Squads;
    bool Routes;

    // Without routes every unit stands on its own spot.
    explicit Battlefield(int units, bool routes = true) : Routes(routes) {
        Engine::Random::Shared().Seed(3);
        Engine::NavMeshBuildInput ground;
        ground.AddGroundPlane({0.0f, 0.0f, 0.0f}, FieldSize, FieldSize);
        Mesh = std::make_unique<Engine::NavMesh>(ground);
        App.Context().Set(Mesh.get());
        Missile = &App.GetScene().CreateGameObject("Missile").AddComponent<Volley::MissileService>();
        Panic = std::make_unique<Volley::UnitsPanicService>(*Missile, PanicConfig);
        Services.BindInstance<Volley::UnitsPanicService>(*Panic);
        // Squads on a grid of 28 m cells, eight to a row, each walking a
        // triangle around its cell; all of it on the field.
        int squads = units / SquadSize;
        int perRow = 8;
        for (int s = 0; s < squads; ++s) {
            Vector3 cell{-98.0f + 28.0f * static_cast<float>(s % perRow), 0.0f,
                         -98.0f + 28.0f * static_cast<float>(s / perRow)};
            Squads.push_back(MakeSquad(cell));
        }
        for (auto& squad : Squads) {
            squad->StartBehaviour();
        }
    }
    ~Battlefield() {
        Squads.clear();
        App.GetScene().Clear();
        App.Context().Set<Engine::NavMesh>(nullptr);
    }

    int Walking() const {
        int walking = 0;
        for (const auto& squad : Squads) {
            squad->ForEachAliveUnit([&walking](Volley::MilitantUnit& unit) {
                walking += unit.PatrolState() == Volley::MilitantUnit::State::Walking ? 1 : 0;
            });
        }
        return walking;
    }

    std::unique_ptr<Volley::UnitsSquad> MakeSquad(const Vector3& cell) {
        Volley::UnitsSquad::Data data;
        for (Vector3 offset :
             {Vector3{-10.0f, 0.0f, -10.0f}, Vector3{10.0f, 0.0f, -8.0f}, Vector3{0.0f, 0.0f, 10.0f}}) {
            auto& object = App.GetScene().CreateGameObject("Stop");
            object.GetTransform().SetPositionAndRotation(cell + offset,
                                                         Engine::Math::Euler(0.0f, 45.0f, 0.0f));
            auto& stop = object.AddComponent<Volley::UnitsWaypoint>();
            stop.SetWaitDuration(1.5f);
            auto& square = stop.FormationAs<Volley::DynamicSquareUnitsFormation>();
            square.CenterPoint = &object.GetTransform();
            square.MinMaxRotationAngle = {-20.0f, 20.0f};
            square.Noise = 0.2f;  // slots far enough apart for agents of radius 0.5
            if (Routes) {
                data.Points.push_back(&stop);
            }
        }
        for (int i = 0; i < SquadSize; ++i) {
            auto& object = App.GetScene().CreateGameObject("Unit");
            object.GetTransform().SetPosition(
                cell + Vector3{static_cast<float>(i % 5) * 1.5f, 0.0f, static_cast<float>(i / 5) * 1.5f});
            object.AddComponent<Engine::NavMeshAgent>().SetStoppingDistance(0.3f);
            object.AddComponent<SilentPresenter>();
            auto& unit = object.AddComponent<Volley::InfantryUnit>();
            unit.SetConfig(&Config);
            unit.Inject(Services);
            data.Units.emplace_back(unit);
        }
        return std::make_unique<Volley::UnitsSquad>(App.Context(), std::move(data));
    }
};

// One 60 fps frame of patrolling squads, after 5 s of warm-up so the squads
// are spread over walking and waiting.
void BM_UnitsPatrolFrame(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) {
        field.App.RunFrame();
    }
    long walking = 0;
    Bench::RunSteadyFrames(state, [&] {
        field.App.RunFrame();
        walking += field.Walking();
    });
    // How busy the battlefield was: the mean share of units on their way.
    state.counters["walking_share"] =
        static_cast<double>(walking) / (static_cast<double>(state.iterations() + 1) * state.range(0));
    state.counters["units"] = static_cast<double>(state.range(0));
    state.counters["us_per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The same 10 s of game time at both sizes, so both average the same phases of the routes.
BENCHMARK(BM_UnitsPatrolFrame)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// 1000 units of squads without routes, standing on their spots: frames in
// which no machine changes state, which must allocate nothing.
void BM_UnitsStandingFrame(benchmark::State& state) {
    Battlefield field(1000, false);
    for (int i = 0; i < 60; ++i) {
        field.App.RunFrame();
    }
    Bench::RunSteadyFrames(state, [&] { field.App.RunFrame(); });
}
BENCHMARK(BM_UnitsStandingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
