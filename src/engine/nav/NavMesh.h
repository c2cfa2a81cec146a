#pragma once
// engine/nav: navigation for walking units.
//
// NavMesh is built once, at load, from a level's walkable geometry
// (NavMeshBuildInput: ground triangles with area ids, obstacle footprints cut
// out of them; FromScene collects NavMeshSurface and NavMeshObstacle
// components). It is the current navigation mesh while it lives, and every
// NavMeshAgent of the scene walks on it: agents join it when they are enabled
// (or, if no mesh existed then, on their next update or SetDestination).
//
// The application calls Update(game delta) once per frame, after the
// components' Update and before LateUpdate: agents plan, steer around each
// other and the walls, and write their position and heading to their
// transforms. A large delta (fast time scale) is split into steps of at most
// NavCrowdSettings::MaxStep. The update allocates nothing.
//
// A mesh may also be carved in the background (BuildInBackground), for a
// level that appears while the screen keeps drawing: until FinishBuild it is
// empty and building, agents do not join it, and its Update does nothing.
// Whatever waits for it (WhenBuilt) runs when FinishBuild ends the build, on
// the caller's thread. The application finishes the current mesh's build at
// the start of a frame, before time advances (see Application).
//
// Areas: each walkable polygon carries an area id 0..MaxAreas - 1; an area
// mask is a bit set over area ids (bit i allows area i). AllAreas allows all.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavCrowdSettings.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"

namespace Engine {

namespace Detail {
class NavWorld;
}

class NavMeshAgent;

class NavMesh {
public:
    static constexpr int MaxAreas = 16;
    static constexpr int AllAreas = -1;

    // Builds the mesh now. Input without walkable triangles gives an empty
    // mesh: sampling finds nothing and agents stay off it.
    explicit NavMesh(const NavMeshBuildInput& input, const NavMeshBuildSettings& build = {},
                     const NavCrowdSettings& crowd = {});
    // Starts carving the mesh on a worker thread and returns at once. Input
    // that the mesh would refuse (ground too wide) throws here, as the
    // constructor does.
    static std::unique_ptr<NavMesh> BuildInBackground(const NavMeshBuildInput& input,
                                                      const NavMeshBuildSettings& build = {},
                                                      const NavCrowdSettings& crowd = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool IsEmpty() const;
    // True from BuildInBackground until FinishBuild.
    bool IsBuilding() const;
    // The worker is done: FinishBuild would not wait.
    bool BuildFinished() const;
    // Waits for the worker if it is still carving, then makes the mesh usable
    // and runs the WhenBuilt callbacks in the order they were given. Does
    // nothing when not building.
    void FinishBuild();
    // Runs `callback` once the mesh is built: now, when it is not building.
    void WhenBuilt(std::function<void()> callback);
    int PolygonCount() const;
    const NavMeshBuildSettings& BuildSettings() const;

    // Nearest point of the mesh, on the areas of areaMask, within maxDistance
    // of point. False (and hit untouched) when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;

    // Steps every agent by deltaTime seconds of game time (0 does nothing).
    void Update(float deltaTime);

    // Agents currently on this mesh (enabled and placed).
    int AgentCount() const;

private:
    friend class NavMeshAgent;
    struct Background {};
    NavMesh(Background, const NavMeshBuildInput& input, const NavMeshBuildSettings& build,
            const NavCrowdSettings& crowd);
    Detail::NavWorld& World() { return *_world; }

    std::unique_ptr<Detail::NavWorld> _world;
    std::vector<std::function<void()>> _whenBuilt;
};

}  // namespace Engine
