#include "levels/LevelGround.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/Terrain.h"
#include "levels/Level.h"
#include "levels/LevelEnvironment.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"
#include "units/UnitsWaypoint.h"

namespace Volley {
namespace {

// Wide enough for a squad walking two abreast.
constexpr float PathWidth = 3.0f;

bool IsGroup(const Engine::GameObject& object) {
    if (object.GetTransform().ChildCount() == 0) {
        return false;
    }
    for (const auto& component : object.Components()) {
        const Engine::Component* c = component.get();
        if (dynamic_cast<const Level*>(c) == nullptr && dynamic_cast<const LevelEnvironment*>(c) == nullptr &&
            dynamic_cast<const LevelPoints*>(c) == nullptr && dynamic_cast<const LevelUnits*>(c) == nullptr) {
            return false;
        }
    }
    return true;
}

// The ground's slope under a point, as the rotation that turns straight up
// onto the ground's normal there.
Engine::Quaternion Tilt(Engine::Terrain& terrain, const Engine::Vector3& at) {
    const float step = 0.5f;
    const float dx = terrain.GroundHeight(at + Engine::Vector3{step, 0.0f, 0.0f}) -
                     terrain.GroundHeight(at - Engine::Vector3{step, 0.0f, 0.0f});
    const float dz = terrain.GroundHeight(at + Engine::Vector3{0.0f, 0.0f, step}) -
                     terrain.GroundHeight(at - Engine::Vector3{0.0f, 0.0f, step});
    const Engine::Vector3 normal = glm::normalize(Engine::Vector3{-dx, 2.0f * step, -dz});
    const Engine::Vector3 axis = glm::cross(Engine::Math::Up, normal);
    const float sine = glm::length(axis);
    if (sine < 1e-5f) {
        return Engine::Math::Identity;
    }
    return Engine::Math::AngleAxis(std::asin(std::min(sine, 1.0f)) * Engine::Math::Rad2Deg, axis / sine);
}

void Place(Engine::GameObject& object, Engine::Terrain& terrain, float baseY) {
    if (object.GetComponent<Engine::NavMeshSurface>() != nullptr) {
        return;
    }
    // The ground itself stays put; what stands under its object is placed.
    if (object.GetComponent<Engine::Terrain>() != nullptr || IsGroup(object)) {
        for (Engine::Transform* child : object.GetTransform().Children()) {
            Place(child->GetGameObject(), terrain, baseY);
        }
        return;
    }
    Engine::Transform& transform = object.GetTransform();
    Engine::Vector3 position = transform.Position();
    if (!terrain.Covers(position)) {
        return;
    }
    position.y += terrain.GroundHeight(position) - baseY;
    if (object.GetComponent<Engine::Rigidbody>() != nullptr) {
        // A loose body stands square on the slope, so it rests instead of
        // starting half buried and tumbling down the hill.
        transform.SetPositionAndRotation(position, Tilt(terrain, position) * transform.Rotation());
    } else {
        transform.SetPosition(position);
    }
}

void WearRoutes(Engine::GameObject& level, Engine::Terrain& terrain) {
    std::vector<std::vector<Engine::Vector3>> paths;
    std::vector<LevelUnits*> armies;
    level.GetComponentsInChildren(armies, true);
    for (const LevelUnits* army : armies) {
        for (const auto& squad : army->Squads()) {
            const UnitsSquad::Data& data = squad->GetData();
            std::vector<Engine::Vector3> path;
            for (const auto& unit : data.Units) {
                if (unit) {
                    path.push_back(unit->GetTransform().Position());
                    break;
                }
            }
            for (const UnitsWaypoint* stop : data.Points) {
                if (stop != nullptr) {
                    path.push_back(stop->GetTransform().Position());
                }
            }
            if (data.Points.size() > 1 && data.Points.front() != nullptr) {
                path.push_back(data.Points.front()->GetTransform().Position());
            }
            if (data.FightPoint != nullptr) {
                path.push_back(data.FightPoint->GetTransform().Position());
            }
            if (path.size() > 1) {
                paths.push_back(std::move(path));
            }
        }
    }
    if (!paths.empty()) {
        terrain.SetWornPaths(paths, PathWidth);
    }
}

}  // namespace

void LevelGround::StandOnTerrain(Engine::GameObject& level) {
    auto* terrain = level.GetComponentInChildren<Engine::Terrain>(true);
    if (terrain == nullptr) {
        return;
    }
    terrain->Build();
    const float baseY = terrain->GetTransform().Position().y;
    for (Engine::Transform* child : level.GetTransform().Children()) {
        Place(child->GetGameObject(), *terrain, baseY);
    }
    WearRoutes(level, *terrain);

    std::vector<Engine::Vector3> viewpoints;
    if (const auto* points = level.GetComponentInChildren<LevelPoints>(true)) {
        for (const Engine::Transform* point :
             {points->MissileSpawn, points->FightCamera, points->StartCamera}) {
            if (point != nullptr) {
                viewpoints.push_back(point->Position());
            }
        }
    }
    terrain->SetViewpoints(viewpoints);
}

}  // namespace Volley
