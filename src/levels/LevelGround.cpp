/*
 * Fits a level to its ground. With a terrain, StandOnTerrain builds it first, because placing
 * reads its heights, then raises the level's objects, and only then reads the squads' routes and
 * the camera points, so that both are taken at their raised positions. Without one, it measures
 * the walkable surfaces and lays scenery around them, moving nothing. Heights are added to the
 * current position, so a second run on the same level would raise everything twice.
 */
#include "levels/LevelGround.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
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

// An object without children is not a group even if it carries only organising components, so a
// bare marker such as a camera point is placed itself.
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
    // Takes the slope from heights half a metre to either side. The samples lie 2 * step = 1 m
    // apart, which is the normal's upward part: ground rising 0.5 m along x gives (-0.5, 1, 0)
    // before normalising, a sine of about 0.447 and a turn of about 26.6 degrees.
    const float step = 0.5f;
    const float dx = terrain.GroundHeight(at + Engine::Vector3{step, 0.0f, 0.0f}) -
                     terrain.GroundHeight(at - Engine::Vector3{step, 0.0f, 0.0f});
    const float dz = terrain.GroundHeight(at + Engine::Vector3{0.0f, 0.0f, step}) -
                     terrain.GroundHeight(at - Engine::Vector3{0.0f, 0.0f, step});
    const Engine::Vector3 normal = glm::normalize(Engine::Vector3{-dx, 2.0f * step, -dz});
    const Engine::Vector3 axis = glm::cross(Engine::Math::Up, normal);
    const float sine = glm::length(axis);
    // On level ground the cross product has almost no length, and dividing by it would give no
    // usable axis.
    if (sine < 1e-5f) {
        return Engine::Math::Identity;
    }
    // Rounding can push the sine just above 1, where asin returns NaN. The normal points upwards,
    // so the angle stays below 90 degrees and asin alone is enough.
    return Engine::Math::AngleAxis(std::asin(std::min(sine, 1.0f)) * Engine::Math::Rad2Deg, axis / sine);
}

void Place(Engine::GameObject& object, Engine::Terrain& terrain, float baseY) {
    // Tested before the group check, so nothing below such a surface is visited either.
    if (object.GetComponent<Engine::NavMeshSurface>() != nullptr) {
        return;
    }
    // The ground itself stays put; what stands under its object is placed.
    if (object.GetComponent<Engine::Terrain>() != nullptr || IsGroup(object)) {
        // Only the children move: raising the parent too would carry them along and lift them
        // twice.
        for (Engine::Transform* child : object.GetTransform().Children()) {
            Place(child->GetGameObject(), terrain, baseY);
        }
        return;
    }
    Engine::Transform& transform = object.GetTransform();
    Engine::Vector3 position = transform.Position();
    // Beyond the terrain's edge there is no height to follow, so the object keeps its authored
    // position.
    if (!terrain.Covers(position)) {
        return;
    }
    // Keeps the height above the terrain's base: with a base at 2, an object authored at 5 over
    // ground at 6 ends at 9, still 3 above the ground.
    position.y += terrain.GroundHeight(position) - baseY;
    if (object.GetComponent<Engine::Rigidbody>() != nullptr) {
        // A loose body stands square on the slope, so it rests instead of
        // starting half buried and tumbling down the hill.
        transform.SetPositionAndRotation(position, Tilt(terrain, position) * transform.Rotation());
    } else {
        transform.SetPosition(position);
    }
}

// Builds one path per squad: a first unit U, stops A and B and a fight point F give U, A, B, A, F.
// Empty slots are skipped.
void WearRoutes(Engine::GameObject& level, Engine::Terrain& terrain) {
    std::vector<std::vector<Engine::Vector3>> paths;
    std::vector<LevelUnits*> armies;
    level.GetComponentsInChildren(armies, true);
    for (const LevelUnits* army : armies) {
        for (const auto& squad : army->Squads()) {
            const UnitsSquad::Data& data = squad->GetData();
            std::vector<Engine::Vector3> path;
            // One unit stands for the whole squad, so the search ends at the first slot that is
            // filled.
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
            // A single stop has no round to close; adding it again would only repeat the same
            // point.
            if (data.Points.size() > 1 && data.Points.front() != nullptr) {
                path.push_back(data.Points.front()->GetTransform().Position());
            }
            if (data.FightPoint != nullptr) {
                path.push_back(data.FightPoint->GetTransform().Position());
            }
            // A lone point has no length to wear.
            if (path.size() > 1) {
                paths.push_back(std::move(path));
            }
        }
    }
    if (!paths.empty()) {
        terrain.SetWornPaths(paths, PathWidth);
    }
}

// Returns an empty list when the level has no LevelPoints, and leaves out points that are not set.
std::vector<Engine::Vector3> Viewpoints(const Engine::GameObject& level) {
    std::vector<Engine::Vector3> viewpoints;
    if (const auto* points = level.GetComponentInChildren<LevelPoints>(true)) {
        for (const Engine::Transform* point :
             {points->MissileSpawn, points->FightCamera, points->StartCamera}) {
            if (point != nullptr) {
                viewpoints.push_back(point->Position());
            }
        }
    }
    return viewpoints;
}

// A level on the flat plane gets the same scenery around its walkable
// rectangle, so its world does not end at a line either.
void SurroundFlatGround(Engine::GameObject& level) {
    std::vector<Engine::NavMeshSurface*> surfaces;
    level.GetComponentsInChildren(surfaces);
    if (surfaces.empty()) {
        return;
    }
    // Starts inside out, so the first corner sets both bounds.
    Engine::Vector3 low{INFINITY};
    Engine::Vector3 high{-INFINITY};
    for (const Engine::NavMeshSurface* surface : surfaces) {
        const Engine::Vector2 half = surface->Size() * 0.5f;
        // All four corners are transformed because a surface may be turned: one of 20 by 10 turned
        // a quarter about the vertical covers 10 by 20 in the world.
        for (const Engine::Vector3& corner :
             {Engine::Vector3{-half.x, 0.0f, -half.y}, Engine::Vector3{half.x, 0.0f, -half.y},
              Engine::Vector3{half.x, 0.0f, half.y}, Engine::Vector3{-half.x, 0.0f, half.y}}) {
            const Engine::Vector3 world = surface->GetTransform().TransformPoint(corner);
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
    }
    const Engine::Vector2 size{high.x - low.x, high.z - low.z};
    // Written as a negated test so that a NaN size, which fails every comparison, is turned away
    // as well.
    if (!(size.x >= 10.0f && size.y >= 10.0f && size.x <= Engine::Terrain::MaxSize &&
          size.y <= Engine::Terrain::MaxSize)) {
        return;
    }
    Engine::Vector4 colour{0.42f, 0.62f, 0.3f, 1.0f};
    std::vector<Engine::MeshRenderer*> renderers;
    level.GetComponentsInChildren(renderers);
    // The first renderer with a material named "Ground" lends its colour; otherwise the green
    // above stays.
    for (const Engine::MeshRenderer* renderer : renderers) {
        if (renderer->SharedMaterial()->Name() == "Ground") {
            colour = renderer->SharedMaterial()->BaseColor().ToVector();
            break;
        }
    }
    // The same hills for the same level on every run.
    uint32_t seed = 2166136261u;
    // The cast keeps characters above 127 from being sign-extended into the upper bits, and
    // unsigned overflow simply wraps, so the result depends on the name alone.
    for (char c : level.Name()) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    auto* environment = level.GetComponentInChildren<LevelEnvironment>(true);
    Engine::Transform& parent = environment != nullptr ? environment->GetTransform() : level.GetTransform();
    Engine::GameObject& scenery = level.GetScene().CreateGameObject("Scenery", &parent);
    // Inactive while the terrain is added and configured, so that it is activated with its size,
    // colour and seed already in place.
    scenery.SetActive(false);
    scenery.GetTransform().SetPosition({(low.x + high.x) * 0.5f, low.y, (low.z + high.z) * 0.5f});
    auto& terrain = scenery.AddComponent<Engine::Terrain>();
    terrain.SetSceneryOnly(true);
    terrain.SetSize(size);
    terrain.SetColour(colour);
    // The remainder is at most 999999, so it fits an int.
    terrain.SetSeed(static_cast<int>(seed % 1000000u));
    scenery.SetActive(true);
    terrain.SetViewpoints(Viewpoints(level));
}

}  // namespace

void LevelGround::StandOnTerrain(Engine::GameObject& level) {
    auto* terrain = level.GetComponentInChildren<Engine::Terrain>(true);
    if (terrain == nullptr) {
        SurroundFlatGround(level);
        return;
    }
    // Must come before Place, which asks the terrain for its heights.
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
