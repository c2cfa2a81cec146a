/*
 * Builds a small running game for the unit tests and steps it by hand. The constructor seeds the
 * random numbers, publishes the mesh, sets up the missile and then the panic service; AddUnit puts
 * units into the scene, and Run or RunUntil advance the frames. Units get the panic service
 * through the container, so the order of the members and of the teardown matters.
 */
#pragma once
// The real frame loop (a headless application) over a flat navigation mesh,
// with the panic service, a settable missile and units that carry an agent,
// a recording presenter and an infantry unit.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/units/RecordingPresenter.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "units/InfantryUnit.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicService.h"
#include "units/UnitsPanicServiceConfig.h"

namespace UnitsTest {

inline constexpr float Frame = Engine::HeadlessPlatform::FrameDelta;
inline constexpr float StoppingDistance = 0.3f;

// Walks at 3 m/s, panics at 6 m/s for 2 s, turns in 0.2 s, power 10.
inline const Volley::UnitConfig& Rifleman() {
    // Static because AddUnit hands the unit its address, so it has to outlive every world.
    static const Volley::UnitConfig config(3.0f, 6.0f, 0.2f, 2.0f, 5, 10, false);
    return config;
}

inline Engine::NavMeshBuildInput Ground(float size = 60.0f) {
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, size, size);
    return input;
}

inline float GroundDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The real missile service over a bare missile, placed and shown by hand.
struct TestMissile {
    Volley::MissileService* Service = nullptr;
    Volley::Missile* Body = nullptr;
    void SetActive(bool active) { Body->GetGameObject().SetActive(active); }
    void SetPosition(const Engine::Vector3& position) { Body->GetTransform().SetPosition(position); }
};

struct World {
    explicit World(const Engine::NavMeshBuildInput& ground = Ground(),
                   Volley::UnitsPanicServiceConfig panic = {5.0f, {0.0f, 0.0f}, 2.0f})
        : PanicConfig(panic.Radius(), panic.MinMaxRunAngle(), panic.RunPointDistance()) {
        // A fixed seed makes whatever draws from the shared numbers repeat from test to test.
        Engine::Random::Shared().Seed(7);
        Mesh = std::make_unique<Engine::NavMesh>(ground);
        App.Context().Set(Mesh.get());
        _missile.Service =
            &App.GetScene().CreateGameObject("MissileService").AddComponent<Volley::MissileService>();
        Engine::GameObject& body = App.GetScene().CreateGameObject("Missile");
        _missile.Body = &body.AddComponent<Volley::Missile>();
        _missile.Service->SetMissile(*_missile.Body);
        // Hidden at the start, so a test has to call SetActive(true) before any unit can panic.
        body.SetActive(false);
        Panic = std::make_unique<Volley::UnitsPanicService>(*_missile.Service, PanicConfig);
        Services.BindInstance<Volley::UnitsPanicService>(*Panic);
    }
    ~World() {
        // Members go in reverse order, so App and its scene would outlast Panic and Mesh. Clearing
        // the scene first removes the units while both still exist, and the context drops its mesh
        // pointer before the mesh is freed.
        App.GetScene().Clear();
        App.Context().Set<Engine::NavMesh>(nullptr);
    }

    Volley::InfantryUnit& AddUnit(const Engine::Vector3& position, float yaw = 0.0f,
                                  const Volley::UnitConfig& config = Rifleman(),
                                  const std::string& name = "Unit") {
        auto& object = App.GetScene().CreateGameObject(name);
        object.GetTransform().SetPositionAndRotation(position, Engine::Math::Euler(0.0f, yaw, 0.0f));
        auto& agent = object.AddComponent<Engine::NavMeshAgent>();
        agent.SetStoppingDistance(StoppingDistance);
        object.AddComponent<RecordingPresenter>();
        auto& unit = object.AddComponent<Volley::InfantryUnit>();
        // Only the address is passed, so a config of the test's own must be declared before the
        // world.
        unit.SetConfig(&config);
        unit.Inject(Services);
        return unit;
    }

    static RecordingPresenter& PresenterOf(Volley::MilitantUnit& unit) {
        return *unit.GetComponent<RecordingPresenter>();
    }

    void Run(float seconds) {
        // A part of a frame counts as a whole one: with a step of 0.02 s, 0.05 s would take three
        // frames.
        for (float t = 0.0f; t < seconds; t += Frame) {
            App.RunFrame();
        }
    }
    // Runs frames until `done` holds, at most `seconds`; true if it did.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) {
            // Checked before the frame, so a condition that already holds costs no time.
            if (done()) {
                return true;
            }
            App.RunFrame();
        }
        return done();
    }

    Engine::Application App{std::make_unique<Engine::HeadlessPlatform>()};
    std::unique_ptr<Engine::NavMesh> Mesh;
    Volley::UnitsPanicServiceConfig PanicConfig;
    TestMissile _missile;
    // Lets tests write world.Missile->. It points into this object, which stays put, as the
    // unique_ptr members rule out copying.
    TestMissile* Missile = &_missile;
    std::unique_ptr<Volley::UnitsPanicService> Panic;
    Engine::Container Services;
};

}  // namespace UnitsTest
