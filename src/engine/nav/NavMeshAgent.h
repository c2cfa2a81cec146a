#pragma once
// NavMeshAgent: walks its scene object over the current NavMesh. While
// enabled and on the mesh it owns the object's position (written every
// NavMesh::Update) and, while moving, its heading about y, which turns towards
// the velocity at AngularSpeed. Move the object only through Warp.
//
// Joining the mesh reads the object's position: set it before the agent is
// enabled (templates do), or Warp afterwards. Disabling the agent (or its
// object) takes it off the mesh and drops its path; enabling puts it back
// where the object stands.
//
// On a mesh still carved in the background (NavMesh::BuildInBackground) an
// enabled agent counts as on the mesh, standing still: SetDestination (true,
// path pending) and Warp are kept and carried out, in the order the agents
// joined, once the mesh is built.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPathStatus.h"
#include "engine/scene/Component.h"

namespace Engine {

class NavMeshAgent final : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Maximum speed, m/s.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    // Maximum change of velocity, m/s².
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Turning speed, degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    // The agent stops once the rest of its path is at most this long (m).
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    // Size for avoiding other agents. The mesh keeps NavMeshBuildSettings::
    // AgentRadius from walls and obstacles, so a larger agent may graze them.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Areas the agent may walk (bit i allows area i); NavMesh::AllAreas by default.
    int AreaMask() const { return _areaMask; }
    void SetAreaMask(int areaMask);
    // A stopped agent keeps its path but brakes and stands.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    // Sends the agent to the nearest point of the mesh to `target` (within
    // 10 m). False, with the path unchanged, when the agent is off the mesh or
    // no point is near. Planning finishes during a later NavMesh::Update,
    // usually the next one (PathPending until then).
    bool SetDestination(const Vector3& target);
    // The point the agent walks to (on the mesh), as set last.
    const Vector3& Destination() const { return _destination; }
    void ResetPath();
    // Moves the agent (and its object) to the nearest mesh point within reach
    // of its size, dropping its path. False, with nothing moved, when there is none.
    bool Warp(const Vector3& position);

    bool IsOnNavMesh() const;
    bool PathPending() const { return _pathPending && IsOnNavMesh(); }
    bool HasPath() const { return _hasPath && IsOnNavMesh(); }
    // Invalid while off the mesh or without a path; unchanged while a new
    // path is pending.
    NavMeshPathStatus PathStatus() const;
    // The whole path as straight segments: the agent's position first, the
    // path's end last. Writes into `corners` (cleared first; empty without a path).
    void PathCorners(std::vector<Vector3>& corners) const;
    // Length of the rest of the path; 0 without a path, infinite while pending.
    float RemainingDistance() const;
    Vector3 Velocity() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class Detail::NavWorld;

    void TryJoin();
    void ApplyParameters();
    void Leave();
    void ClearPath();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _areaMask = NavMesh::AllAreas;
    bool _isStopped = false;

    // Where the agent stands with its mesh; set by the NavWorld.
    Detail::NavWorld* _world = nullptr;
    int _crowdIndex = -1;  // -1: joined but off the mesh
    int _filterIndex = 0;
    std::size_t _slot = 0;  // index in the world's agent list

    // The path.
    Vector3 _requested{0.0f};    // the target as asked for
    Vector3 _destination{0.0f};  // its nearest mesh point
    Vector3 _pathEnd{0.0f};
    NavMeshPathStatus _status = NavMeshPathStatus::Invalid;
    bool _moving = false;  // the crowd steers it towards _destination
    bool _finalApproach = false;
    bool _pathPending = false;
    bool _hasPath = false;
    bool _arrived = false;
    bool _deferredMove = false;  // asked for while the mesh was carved
};

}  // namespace Engine
