#include "engine/nav/detail/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/DetourMemory.h"
#include "engine/scene/Transform.h"

namespace Engine::Detail {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 is passed to Detour as float[3]");

// Nodes of the query used for sampling and straight paths.
constexpr int QueryNodes = 2048;
// A path end this close (on the ground plane) to the requested target counts
// as reaching it.
constexpr float EndTolerance = 0.01f;
// Closer than this to the end, the agent is put exactly on it: the crowd only
// creeps the last centimetre.
constexpr float ArrivalTolerance = 0.01f;
// Destinations are looked for this far around the requested target.
constexpr float DestinationSearch = 10.0f;
// Slower than this (m/s) an agent keeps its heading.
constexpr float TurnSpeedThreshold = 0.05f;
// Within this many radii of its path's end an agent stops avoiding: path ends
// often lie on the mesh edge, which avoidance treats as a wall to keep a
// radius from, so the agent would circle short of the end. Others still avoid
// it, and the crowd still pushes overlapping agents apart.
constexpr float FinalApproachRadii = 3.0f;

const float* Data(const Vector3& v) {
    return &v.x;
}
Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & ((1u << NavMesh::MaxAreas) - 1u));
}

bool IsZero(const float* v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Searching around an agent's position for the polygon it stands on.
Vector3 PlacementExtents(const NavMeshAgent& agent) {
    float horizontal = std::max(2.0f * agent.Radius(), 1.0f);
    return {horizontal, std::max(agent.Height(), 1.0f), horizontal};
}

// Length of the rest of the path from the crowd's look-ahead corners, or
// infinity when the end is beyond them.
float RemainingFromCorners(const dtCrowdAgent& agent) {
    if (agent.ncorners == 0) {
        return dtVdist(agent.npos, agent.corridor.getTarget());
    }
    if ((agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return std::numeric_limits<float>::infinity();
    }
    float length = dtVdist(agent.npos, agent.cornerVerts);
    for (int i = 1; i < agent.ncorners; ++i) {
        length += dtVdist(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
    }
    return length;
}

}  // namespace

NavWorld::NavWorld(const NavMeshBuildInput& input, const NavMeshBuildSettings& build,
                   const NavCrowdSettings& crowd, bool background)
    : _build(build), _crowdSettings(crowd) {
    RouteDetourMemory();
    _filterMasks[0] = NavMesh::AllAreas;
    _filterCount = 1;
    if (!background) {
        _mesh = BuildNavMesh(input, build);
        SetUp();
        return;
    }
    CheckNavMeshInput(input, build);
    _building = true;
    // The thread works on its own copy and touches nothing else of the world
    // until FinishBuild joins it.
    _builder = std::thread([this, input, build] {
        try {
            _builtMesh = BuildNavMesh(input, build);
        } catch (...) {
            _buildError = std::current_exception();
        }
        _built.store(true, std::memory_order_release);
    });
}

void NavWorld::FinishBuild() {
    if (!_building) {
        return;
    }
    _builder.join();
    _building = false;
    if (_buildError) {
        std::rethrow_exception(std::exchange(_buildError, nullptr));
    }
    _mesh = std::move(_builtMesh);
    SetUp();
    // The agents that joined meanwhile, placed and sent off as they would
    // have been on a mesh that was there: in the order they joined. Growing
    // the crowd cannot reorder them (it keeps every index).
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        Place(agent, agent.GetTransform().Position());
        if (agent._deferredMove) {
            agent._deferredMove = false;
            RequestMove(agent, agent._requested);
        }
    }
}

void NavWorld::SetUp() {
    if (!_mesh) {
        return;
    }
    _query.reset(dtAllocNavMeshQuery());
    _query->init(_mesh.get(), QueryNodes);
    _capacity = std::max(1, _crowdSettings.Capacity);
    _crowd.reset(dtAllocCrowd());
    _crowd->init(_capacity, _crowdSettings.MaxAgentRadius, _mesh.get());
    ApplyFilters();
    ApplyAvoidance();
}

NavWorld::~NavWorld() {
    if (_builder.joinable()) {
        _builder.join();
    }
    for (NavMeshAgent* agent : _agents) {
        agent->_world = nullptr;
        agent->_crowdIndex = -1;
        agent->ClearPath();
        // It looks for the next mesh in its updates again.
        agent->WakeUpdate();
    }
}

int NavWorld::PolygonCount() const {
    if (!_mesh) {
        return 0;
    }
    const dtNavMesh& mesh = *_mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

int NavWorld::AgentCount() const {
    return static_cast<int>(std::count_if(_agents.begin(), _agents.end(),
                                          [](const NavMeshAgent* agent) { return agent->_crowdIndex >= 0; }));
}

bool NavWorld::FindNearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                           dtPolyRef& ref, Vector3& nearest) const {
    ref = 0;
    if (!_query) {
        return false;
    }
    // Detour reports success with reference 0 when nothing is in the box.
    dtStatus status = _query->findNearestPoly(Data(point), Data(halfExtents), &filter, &ref, &nearest.x);
    return dtStatusSucceed(status) && ref != 0;
}

bool NavWorld::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const {
    if (!(maxDistance >= 0.0f)) {
        return false;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    dtPolyRef ref = 0;
    Vector3 nearest{0.0f};
    if (!FindNearest(point, Vector3{maxDistance}, filter, ref, nearest)) {
        return false;
    }
    // The box reaches further than the distance along its diagonals.
    float distance = Math::Distance(point, nearest);
    if (distance > maxDistance) {
        return false;
    }
    unsigned char area = 0;
    _mesh->getPolyArea(ref, &area);
    hit.Position = nearest;
    hit.Distance = distance;
    hit.Area = area - AreaOffset;
    return true;
}

dtQueryFilter& NavWorld::Filter(const NavMeshAgent& agent) const {
    return *_crowd->getEditableFilter(agent._filterIndex);
}

int NavWorld::FilterIndex(int areaMask) {
    for (int i = 0; i < _filterCount; ++i) {
        if (IncludeFlags(_filterMasks[i]) == IncludeFlags(areaMask)) {
            return i;
        }
    }
    // The crowd holds a fixed number of filters; masks beyond that share the
    // all-areas one.
    VOLLEY_ASSERT(_filterCount < DT_CROWD_MAX_QUERY_FILTER_TYPE,
                  "more distinct agent area masks than the crowd has query filters: use fewer masks");
    if (_filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        return 0;
    }
    _filterMasks[_filterCount] = areaMask;
    if (_crowd) {
        _crowd->getEditableFilter(_filterCount)->setIncludeFlags(IncludeFlags(areaMask));
    }
    return _filterCount++;
}

void NavWorld::ApplyFilters() {
    for (int i = 0; i < _filterCount; ++i) {
        _crowd->getEditableFilter(i)->setIncludeFlags(IncludeFlags(_filterMasks[i]));
    }
}

void NavWorld::ApplyAvoidance() {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = _crowdSettings.AvoidanceHorizon;
    params.gridSize = 33;
    params.adaptiveDivs = static_cast<unsigned char>(std::clamp(_crowdSettings.AvoidanceDivisions, 1, 32));
    params.adaptiveRings = static_cast<unsigned char>(std::clamp(_crowdSettings.AvoidanceRings, 1, 4));
    params.adaptiveDepth = static_cast<unsigned char>(std::clamp(_crowdSettings.AvoidanceDepth, 1, 8));
    _crowd->setObstacleAvoidanceParams(0, &params);
}

dtCrowdAgentParams NavWorld::Parameters(const NavMeshAgent& agent) const {
    float reach = std::max(agent._radius, 0.1f);
    dtCrowdAgentParams params{};
    params.radius = agent._radius;
    params.height = agent._height;
    params.maxAcceleration = agent._acceleration;
    params.maxSpeed = agent._isStopped ? 0.0f : agent._speed;
    params.collisionQueryRange = reach * _crowdSettings.CollisionQueryRadii;
    params.pathOptimizationRange = reach * _crowdSettings.PathOptimizationRadii;
    params.separationWeight = _crowdSettings.SeparationWeight;
    // Avoidance and visibility flags are set per step (Step).
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(agent._filterIndex);
    params.userData = const_cast<NavMeshAgent*>(&agent);
    return params;
}

void NavWorld::Join(NavMeshAgent& agent) {
    VOLLEY_ASSERT(agent._world == nullptr,
                  "the agent is on a nav mesh already: it leaves one before it joins another");
    agent._world = this;
    agent._slot = _agents.size();
    agent._crowdIndex = -1;
    agent._filterIndex = FilterIndex(agent._areaMask);
    _agents.push_back(&agent);
    Place(agent, agent.GetTransform().Position());
}

void NavWorld::Leave(NavMeshAgent& agent) {
    VOLLEY_ASSERT(agent._world == this, "the agent leaves a nav mesh it is not on");
    Unplace(agent);
    NavMeshAgent* last = _agents.back();
    _agents[agent._slot] = last;
    last->_slot = agent._slot;
    _agents.pop_back();
    agent._world = nullptr;
}

bool NavWorld::Place(NavMeshAgent& agent, const Vector3& position) {
    dtPolyRef ref = 0;
    Vector3 nearest{0.0f};
    if (!_crowd || !FindNearest(position, PlacementExtents(agent), Filter(agent), ref, nearest)) {
        return false;
    }
    // Only on-mesh points go to the crowd: an agent it places itself off the
    // mesh stays invalid for good.
    agent._crowdIndex = AddToCrowd(Data(nearest), Parameters(agent));
    return agent._crowdIndex >= 0;
}

void NavWorld::Unplace(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0) {
        _crowd->removeAgent(agent._crowdIndex);
        agent._crowdIndex = -1;
    }
}

int NavWorld::AddToCrowd(const float* position, const dtCrowdAgentParams& parameters) {
    int index = _crowd->addAgent(position, &parameters);
    if (index < 0) {
        Grow();
        index = _crowd->addAgent(position, &parameters);
    }
    return index;
}

// Rebuilds the crowd twice as large. Agents are re-added in index order so
// that each keeps its index (free slots are filled and emptied again), with
// its velocity and target; paths are planned again.
void NavWorld::Grow() {
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> old = std::move(_crowd);
    int oldCapacity = _capacity;
    _capacity *= 2;
    _crowd.reset(dtAllocCrowd());
    _crowd->init(_capacity, _crowdSettings.MaxAgentRadius, _mesh.get());
    ApplyFilters();
    ApplyAvoidance();
    std::vector<int> placeholders;
    for (int i = 0; i < oldCapacity; ++i) {
        const dtCrowdAgent& previous = *old->getAgent(i);
        if (!previous.active) {
            dtCrowdAgentParams params{};
            params.radius = 0.1f;
            params.height = 1.0f;
            params.collisionQueryRange = 1.0f;
            params.pathOptimizationRange = 1.0f;
            placeholders.push_back(_crowd->addAgent(previous.npos, &params));
            continue;
        }
        [[maybe_unused]] int index = _crowd->addAgent(previous.npos, &previous.params);
        VOLLEY_ASSERT(index == i, "the rebuilt crowd must give each agent back its slot");
        dtCrowdAgent& agent = *_crowd->getEditableAgent(i);
        dtVcopy(agent.vel, previous.vel);
        bool hasTarget = previous.targetState != DT_CROWDAGENT_TARGET_NONE &&
                         previous.targetState != DT_CROWDAGENT_TARGET_FAILED &&
                         previous.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
        if (hasTarget && previous.targetRef != 0) {
            _crowd->requestMoveTarget(i, previous.targetRef, previous.targetPos);
        }
    }
    for (int index : placeholders) {
        _crowd->removeAgent(index);
    }
}

bool NavWorld::Warp(NavMeshAgent& agent, const Vector3& position) {
    dtPolyRef ref = 0;
    Vector3 nearest{0.0f};
    if (!_crowd || !FindNearest(position, PlacementExtents(agent), Filter(agent), ref, nearest)) {
        return false;
    }
    Unplace(agent);
    agent.ClearPath();
    agent._crowdIndex = AddToCrowd(Data(nearest), Parameters(agent));
    agent.GetTransform().SetPosition(nearest);
    return agent._crowdIndex >= 0;
}

void NavWorld::ApplyParameters(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0) {
        dtCrowdAgentParams params = Parameters(agent);
        params.updateFlags = _crowd->getAgent(agent._crowdIndex)->params.updateFlags;
        _crowd->updateAgentParameters(agent._crowdIndex, &params);
    }
}

void NavWorld::SetAreaMask(NavMeshAgent& agent) {
    agent._filterIndex = FilterIndex(agent._areaMask);
    ApplyParameters(agent);
}

bool NavWorld::RequestMove(NavMeshAgent& agent, const Vector3& target) {
    dtPolyRef ref = 0;
    Vector3 nearest{0.0f};
    if (agent._crowdIndex < 0 ||
        !FindNearest(target, Vector3{DestinationSearch}, Filter(agent), ref, nearest) ||
        Math::Distance(target, nearest) > DestinationSearch ||
        !_crowd->requestMoveTarget(agent._crowdIndex, ref, Data(nearest))) {
        return false;
    }
    StartMoving(agent, target, nearest);
    return true;
}

void NavWorld::StartMoving(NavMeshAgent& agent, const Vector3& requested, const Vector3& destination) {
    agent._requested = requested;
    agent._destination = destination;
    agent._moving = true;
    agent._finalApproach = false;
    agent._pathPending = true;
    agent._hasPath = false;
    agent._arrived = false;
}

// What RequestMove would report at once; the nearest mesh point is known
// only once the mesh is.
bool NavWorld::DeferMove(NavMeshAgent& agent, const Vector3& target) {
    StartMoving(agent, target, target);
    agent._deferredMove = true;
    return true;
}

void NavWorld::ResetMove(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0) {
        _crowd->resetMoveTarget(agent._crowdIndex);
    }
}

int NavWorld::StraightPath(const dtCrowdAgent& crowdAgent) const {
    int count = 0;
    _query->findStraightPath(crowdAgent.npos, crowdAgent.corridor.getTarget(), crowdAgent.corridor.getPath(),
                             crowdAgent.corridor.getPathCount(), _cornerPoints.data(), _cornerFlags.data(),
                             _cornerPolys.data(), &count, MaxCorners);
    return count;
}

void NavWorld::Corners(const NavMeshAgent& agent, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!agent.HasPath()) {
        return;
    }
    const dtCrowdAgent& crowdAgent = *_crowd->getAgent(agent._crowdIndex);
    if (agent._arrived) {
        corners.push_back(ToVector(crowdAgent.npos));
        corners.push_back(agent._pathEnd);
        return;
    }
    int count = StraightPath(crowdAgent);
    for (int i = 0; i < count; ++i) {
        corners.push_back(ToVector(&_cornerPoints[i * 3]));
    }
}

float NavWorld::RemainingDistance(const NavMeshAgent& agent) const {
    if (agent.PathPending()) {
        return std::numeric_limits<float>::infinity();
    }
    if (!agent.HasPath()) {
        return 0.0f;
    }
    const dtCrowdAgent& crowdAgent = *_crowd->getAgent(agent._crowdIndex);
    if (agent._arrived) {
        return Math::Distance(ToVector(crowdAgent.npos), agent._pathEnd);
    }
    int count = StraightPath(crowdAgent);
    float length = 0.0f;
    for (int i = 1; i < count; ++i) {
        length += dtVdist(&_cornerPoints[(i - 1) * 3], &_cornerPoints[i * 3]);
    }
    return length;
}

Vector3 NavWorld::Velocity(const NavMeshAgent& agent) const {
    return agent._crowdIndex >= 0 ? ToVector(_crowd->getAgent(agent._crowdIndex)->vel) : Vector3{0.0f};
}

// The passes over a thousand agents find neither the agents nor their crowd
// entries in cache: each fetches a few agents ahead, then, once an agent is
// in, its crowd entry and its object. The pass that moves the objects also
// fetches, one stage at a time, the transform, its list of children and the
// children, which the move marks dirty: each stage reads only what the stage
// before fetched.
void NavWorld::Prefetch(std::size_t i, bool transforms) const {
    constexpr std::size_t AgentsAhead = 8;
    constexpr std::size_t EntriesAhead = 4;
    constexpr std::size_t TransformsAhead = 3;
    constexpr std::size_t ChildListsAhead = 2;
    constexpr std::size_t ChildrenAhead = 1;
    constexpr std::size_t ChildrenFetched = 4;
    const std::size_t count = _agents.size();
    if (i + AgentsAhead < count) {
        __builtin_prefetch(_agents[i + AgentsAhead]);
    }
    if (i + EntriesAhead < count) {
        const NavMeshAgent& agent = *_agents[i + EntriesAhead];
        if (agent._crowdIndex >= 0) {
            const dtCrowdAgent* entry = _crowd->getAgent(agent._crowdIndex);
            __builtin_prefetch(entry);
            __builtin_prefetch(&entry->params);
            __builtin_prefetch(&entry->npos);
        }
        __builtin_prefetch(&agent.GetGameObject());
    }
    if (!transforms) {
        return;
    }
    if (i + TransformsAhead < count) {
        __builtin_prefetch(&_agents[i + TransformsAhead]->GetTransform());
    }
    if (i + ChildListsAhead < count) {
        const std::vector<Transform*>& children = _agents[i + ChildListsAhead]->GetTransform().Children();
        if (!children.empty()) {
            __builtin_prefetch(children.data());
        }
    }
    if (i + ChildrenAhead < count) {
        const std::vector<Transform*>& children = _agents[i + ChildrenAhead]->GetTransform().Children();
        for (std::size_t c = 0; c < children.size() && c < ChildrenFetched; ++c) {
            __builtin_prefetch(children[c]);
        }
    }
}

void NavWorld::Update(float deltaTime) {
    if (!(deltaTime > 0.0f) || !_crowd) {
        return;
    }
    // Only walkers can overshoot a corner: a crowd that stands (a fight at
    // time scale 10, say) takes the frame in one step.
    bool walking = std::any_of(_agents.begin(), _agents.end(), [](const NavMeshAgent* agent) {
        return agent->_crowdIndex >= 0 && agent->_moving;
    });
    int steps =
        walking ? std::max(1, static_cast<int>(std::ceil(deltaTime / _crowdSettings.MaxStep - 1e-4f))) : 1;
    float step = deltaTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        Step(step, i + 1 == steps ? deltaTime : 0.0f);
    }
}

// With a frame time, the last step of the frame: each agent's object is
// moved in the same pass that reads the step's outcome, while its crowd
// entry is still in cache (a thousand entries are not, one pass later).
void NavWorld::Step(float deltaTime, float frameTime) {
    int interval = std::max(1, _crowdSettings.PathVisibilityInterval);
    // Full steering for everyone steps every agent, as the library does.
    const bool rest = _crowdSettings.HoldStillAgents && !_crowdSettings.SteerEveryAgent;
    if (rest) {
        _rest.Begin(deltaTime, _agents.size());
    }
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Prefetch(i, false);
        NavMeshAgent* agent = _agents[i];
        if (agent->_crowdIndex < 0) {
            continue;
        }
        if (rest) {
            AddToRest(*agent);
        }
        // Standing agents skip avoidance (the main cost); walkers still avoid them.
        unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        if (_crowdSettings.SteerEveryAgent) {
            flags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
        } else if (agent->_moving && !agent->_isStopped && !agent->_finalApproach) {
            flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            if (_crowdSettings.Separation) {
                flags |= DT_CROWD_SEPARATION;
            }
            if ((_stepCount + static_cast<unsigned>(agent->_crowdIndex)) % interval == 0) {
                flags |= DT_CROWD_OPTIMIZE_VIS;
            }
        }
        _crowd->getEditableAgent(agent->_crowdIndex)->params.updateFlags = flags;
    }
    // Agents the crowd marks invalid sit the step out; they are walking
    // again before anything reads them.
    const std::vector<int>& held = rest ? _rest.Untouched() : _noneHeld;
    for (int index : held) {
        _crowd->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_INVALID;
    }
    _crowd->update(deltaTime, nullptr);
    for (int index : held) {
        _crowd->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_WALKING;
    }
    ++_stepCount;
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Prefetch(i, frameTime > 0.0f);
        AfterStep(*_agents[i]);
        if (frameTime > 0.0f) {
            WriteTransform(*_agents[i], frameTime);
        }
    }
}

void NavWorld::AddToRest(const NavMeshAgent& agent) {
    const dtCrowdAgent& entry = *_crowd->getAgent(agent._crowdIndex);
    const bool atRest = !agent._moving && entry.state == DT_CROWDAGENT_STATE_WALKING &&
                        entry.targetState == DT_CROWDAGENT_TARGET_NONE && IsZero(entry.vel) &&
                        IsZero(entry.dvel) && IsZero(entry.nvel) && entry.corridor.getPathCount() == 1;
    _rest.Add({agent._crowdIndex, entry.npos[0], entry.npos[2], entry.params.radius, dtVlen(entry.vel),
               entry.params.maxAcceleration, entry.params.maxSpeed, atRest});
}

void NavWorld::AfterStep(NavMeshAgent& agent) {
    if (agent._crowdIndex < 0 || !agent._moving) {
        return;
    }
    dtCrowdAgent& crowdAgent = *_crowd->getEditableAgent(agent._crowdIndex);
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        _crowd->resetMoveTarget(agent._crowdIndex);
        agent.ClearPath();
        return;
    }
    if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) {
        return;  // still planning
    }
    agent._pathPending = false;
    agent._hasPath = true;
    agent._pathEnd = ToVector(crowdAgent.corridor.getTarget());
    bool reaches = !crowdAgent.partial && GroundDistance(agent._pathEnd, agent._requested) <= EndTolerance;
    agent._status = reaches ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    float remaining = RemainingFromCorners(crowdAgent);
    agent._finalApproach = remaining <= FinalApproachRadii * agent._radius;
    if (remaining <= std::max(agent._stoppingDistance, ArrivalTolerance)) {
        Arrive(agent, crowdAgent, remaining);
    }
}

// The crowd only slows down near the target; arrival stops the agent.
void NavWorld::Arrive(NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float remaining) {
    if (remaining <= ArrivalTolerance) {
        crowdAgent.corridor.movePosition(Data(agent._pathEnd), _query.get(), &Filter(agent));
        dtVcopy(crowdAgent.npos, crowdAgent.corridor.getPos());
    }
    _crowd->resetMoveTarget(agent._crowdIndex);
    dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.dvel, 0.0f, 0.0f, 0.0f);
    agent._moving = false;
    agent._arrived = true;
}

void NavWorld::WriteTransform(NavMeshAgent& agent, float deltaTime) {
    if (agent._crowdIndex < 0) {
        return;
    }
    const dtCrowdAgent& crowdAgent = *_crowd->getAgent(agent._crowdIndex);
    Transform& transform = agent.GetTransform();
    transform.SetPosition(ToVector(crowdAgent.npos));
    float vx = crowdAgent.vel[0];
    float vz = crowdAgent.vel[2];
    if (vx * vx + vz * vz > TurnSpeedThreshold * TurnSpeedThreshold) {
        float heading = std::atan2(vx, vz) * Math::Rad2Deg;
        float yaw = Math::MoveTowardsAngle(Math::EulerYaw(transform.Rotation()), heading,
                                           agent._angularSpeed * deltaTime);
        transform.SetRotation(Math::AngleAxis(yaw, Math::Up));
    }
}

}  // namespace Engine::Detail
