#pragma once
// A scene, a clock and a navigation mesh, stepped like the application's
// frame: Start, Update, navigation, LateUpdate, end of frame.
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace NavTest {

inline constexpr float Frame = 1.0f / 60.0f;

struct World {
    Engine::Time Time;
    Engine::Scene Scene;
    bool provided = (Scene.Context().Provide(Time), true);
    std::unique_ptr<Engine::NavMesh> Mesh;

    explicit World(const Engine::NavMeshBuildInput& input, const Engine::NavCrowdSettings& crowd = {})
        : Mesh(std::make_unique<Engine::NavMesh>(input, Engine::NavMeshBuildSettings{}, crowd)) {
        Scene.Context().Set(Mesh.get());
    }

    Engine::NavMeshAgent& AddAgent(const Engine::Vector3& position, const char* name = "Agent") {
        auto& object = Scene.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Engine::NavMeshAgent>();
    }

    void Step(float delta = Frame) {
        Time.Advance(delta);
        Scene.RunStart();
        Scene.RunUpdate();
        Mesh->Update(Time.Delta());
        Scene.RunLateUpdate();
        Scene.ProcessDestroyed();
    }

    void Run(float seconds, float delta = Frame) {
        for (float t = 0.0f; t < seconds; t += delta) {
            Step(delta);
        }
    }

    // Steps until `done` holds, at most `seconds`; true if it did.
    bool RunUntil(const std::function<bool()>& done, float seconds, float delta = Frame) {
        for (float t = 0.0f; t < seconds; t += delta) {
            if (done()) {
                return true;
            }
            Step(delta);
        }
        return done();
    }
};

// A 40 × 40 m field centred on the origin at height 0.
inline Engine::NavMeshBuildInput Field(float size = 40.0f) {
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, size, size);
    return input;
}

// The 40 × 40 m field with a strip of area StripArea across it, from x = -2 to 2.
inline constexpr int StripArea = 3;
inline Engine::NavMeshBuildInput StripedField() {
    Engine::NavMeshBuildInput input;
    input.AddGroundPlane({-11.0f, 0.0f, 0.0f}, 18.0f, 40.0f, 0);
    input.AddGroundPlane({0.0f, 0.0f, 0.0f}, 4.0f, 40.0f, StripArea);
    input.AddGroundPlane({11.0f, 0.0f, 0.0f}, 18.0f, 40.0f, 0);
    return input;
}

inline float GroundDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace NavTest
