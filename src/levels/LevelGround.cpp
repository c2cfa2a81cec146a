#include "levels/LevelGround.h"

#include <algorithm>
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

// A body rests on the highest ground under its footprint, so it settles
// instead of starting half buried on a slope.
float GroundUnder(Engine::Terrain& terrain, const Engine::Vector3& at, bool body) {
    float height = terrain.GroundHeight(at);
    if (body) {
        for (const Engine::Vector3& offset :
             {Engine::Vector3{0.5f, 0.0f, 0.0f}, Engine::Vector3{-0.5f, 0.0f, 0.0f},
              Engine::Vector3{0.0f, 0.0f, 0.5f}, Engine::Vector3{0.0f, 0.0f, -0.5f}}) {
            height = std::max(height, terrain.GroundHeight(at + offset));
        }
    }
    return height;
}

void Place(Engine::GameObject& object, Engine::Terrain& terrain, float baseY) {
    if (object.GetComponent<Engine::Terrain>() != nullptr ||
        object.GetComponent<Engine::NavMeshSurface>() != nullptr) {
        return;
    }
    if (IsGroup(object)) {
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
    const bool body = object.GetComponent<Engine::Rigidbody>() != nullptr;
    position.y += GroundUnder(terrain, position, body) - baseY;
    transform.SetPosition(position);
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
}

}  // namespace Volley
