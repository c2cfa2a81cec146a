#pragma once
// What a NavMesh owns: the Detour mesh, a query object for sampling and
// paths, and the crowd that steers the agents. Private to engine/nav; the
// only place (with NavMeshBuilder) that sees Detour.
//
// Agents keep their crowd index for as long as they are placed: growing the
// crowd re-adds every agent at its old index.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "engine/nav/NavCrowdSettings.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/detail/CrowdRest.h"
#include "engine/nav/detail/NavMeshBuilder.h"

namespace Engine {
class NavMeshAgent;
}

namespace Engine::Detail {

struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct DetourCrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

class NavWorld {
public:
    // With `background`, the mesh is carved on a thread of its own (input
    // it would refuse still throws here); until FinishBuild the world is
    // empty and building.
    NavWorld(const NavMeshBuildInput& input, const NavMeshBuildSettings& build, const NavCrowdSettings& crowd,
             bool background = false);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    bool IsEmpty() const { return _mesh == nullptr; }
    bool IsBuilding() const { return _building; }
    // The background build is over (FinishBuild will not wait).
    bool BuildFinished() const { return !_building || _built.load(std::memory_order_acquire); }
    // Waits for the background build, then sets up queries and the crowd on
    // this thread. Rethrows what the build threw. Does nothing when not building.
    void FinishBuild();
    int PolygonCount() const;
    const NavMeshBuildSettings& BuildSettings() const { return _build; }
    bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    void Update(float deltaTime);
    int AgentCount() const;

    // Agents. Join registers an enabled agent and places it where its object
    // stands; Leave takes it off again.
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    void ApplyParameters(NavMeshAgent& agent);
    void SetAreaMask(NavMeshAgent& agent);
    bool RequestMove(NavMeshAgent& agent, const Vector3& target);
    // While building: remembers the target for FinishBuild. True.
    bool DeferMove(NavMeshAgent& agent, const Vector3& target);
    void ResetMove(NavMeshAgent& agent);
    void Corners(const NavMeshAgent& agent, std::vector<Vector3>& corners) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;

private:
    // The agent's state from the moment a move is asked for until a path comes.
    static void StartMoving(NavMeshAgent& agent, const Vector3& requested, const Vector3& destination);
    // Straight paths over the longest corridor the crowd keeps (256 polygons).
    static constexpr int MaxCorners = 260;

    void SetUp();
    bool FindNearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                     dtPolyRef& ref, Vector3& nearest) const;
    dtQueryFilter& Filter(const NavMeshAgent& agent) const;
    int FilterIndex(int areaMask);
    void ApplyFilters();
    void ApplyAvoidance();
    dtCrowdAgentParams Parameters(const NavMeshAgent& agent) const;
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void Unplace(NavMeshAgent& agent);
    int AddToCrowd(const float* position, const dtCrowdAgentParams& parameters);
    void Grow();
    void Step(float deltaTime, float frameTime);
    void Prefetch(std::size_t i, bool transforms) const;
    // Hands the agent's crowd entry to the resting pass.
    void AddToRest(const NavMeshAgent& agent);
    void AfterStep(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float remaining);
    void WriteTransform(NavMeshAgent& agent, float deltaTime);
    // Straight path from the agent over its corridor, into the scratch buffer.
    int StraightPath(const dtCrowdAgent& crowdAgent) const;

    NavMeshBuildSettings _build;
    NavCrowdSettings _crowdSettings;
    DetourMeshPtr _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> _query;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> _crowd;
    int _capacity = 0;
    bool _building = false;
    std::atomic<bool> _built{false};
    DetourMeshPtr _builtMesh;
    std::exception_ptr _buildError;
    std::thread _builder;
    // The crowd's query filters, one per distinct area mask (slot 0: all areas).
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> _filterMasks{};
    int _filterCount = 0;
    std::vector<NavMeshAgent*> _agents;
    CrowdRest _rest;
    std::vector<int> _noneHeld;
    unsigned _stepCount = 0;

    mutable std::array<float, MaxCorners * 3> _cornerPoints{};
    mutable std::array<unsigned char, MaxCorners> _cornerFlags{};
    mutable std::array<dtPolyRef, MaxCorners> _cornerPolys{};
};

}  // namespace Engine::Detail
