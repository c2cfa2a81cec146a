#pragma once
// Which standing agents a crowd step may leave out (private to engine/nav).
//
// An agent that stands in the crowd (no move target, no velocity, a corridor
// of one polygon) changes in a step only when the crowd pushes it out of an
// agent it overlaps. CrowdRest finds the standing agents that no agent can
// touch during a step; the world holds them out of it by marking them invalid
// to the crowd. The crowd still lists them as neighbours, so the others steer
// and collide as they would, and the step ends exactly as a full one: the
// agents held would not have moved, and what the crowd would have done for
// them besides (their neighbour lists and wall segments) is rebuilt before it
// is next used.
//
// Whether an agent can be touched follows from bounds on how far each agent
// can move in a step before the crowd's last overlap test. Its own travel is
// at most its speed after one step of acceleration. The overlap correction
// moves only agents that overlap another, by at most 0.35 × (its radius + the
// largest radius) a round (or a hundredth of its speed, for agents right on
// top of each other); four rounds are counted where three come before the
// last test. So: two agents may touch when they are within their radii and
// both travels of each other; an agent that may touch another may be pushed
// as far as the correction goes, and may touch more agents in turn. What
// nothing may touch stands still.
//
// The bounds rest on what the engine guarantees: the mesh and the agents'
// area masks do not change during a step, and there are no off-mesh links.
#include <cstddef>
#include <vector>

namespace Engine::Detail {

class CrowdRest {
public:
    // One crowd agent as the step starts.
    struct Agent {
        int CrowdIndex;
        float X, Z;             // m, on the ground plane
        float Radius;           // m
        float Speed;            // m/s, its velocity's length
        float MaxAcceleration;  // m/s²
        float MaxSpeed;         // m/s
        // Stands and stays so unless pushed (no target, no velocity, a
        // corridor the crowd would only reset to where it stands).
        bool AtRest;
    };

    // Starts collecting the `agents` of one step of `deltaTime` seconds.
    void Begin(float deltaTime, std::size_t agents);
    // Every active crowd agent, once a step.
    void Add(const Agent& agent);
    // The crowd indices of the standing agents that nothing can touch in
    // the step. Working it out costs about what a few standing agents cost
    // the crowd: with few of them standing, it names none.
    const std::vector<int>& Untouched();

    // How far the crowd's overlap correction can move an agent of `radius`
    // and `maxSpeed` (m/s) in one step, among agents no larger than
    // `largestRadius`.
    static float PushReach(float radius, float maxSpeed, float largestRadius);

private:
    struct Item {
        int CrowdIndex;
        float X, Z, Radius;
        float Travel;    // m, its own movement in the step (0 at rest)
        float MaxSpeed;  // m/s
        bool AtRest;
        int CellX, CellZ;
        int Next;  // the next item in the same bucket, -1 at the end
        bool Touched;
    };

    int CellOf(float coordinate) const;
    std::size_t Bucket(int cellX, int cellZ) const;
    void Index();
    // Calls `visit(j)` for every item j other than `self` whose cell lies
    // within `extent` of it.
    template <class Visit>
    void ForEachNear(std::size_t self, float extent, Visit&& visit);
    void Touch(std::size_t i);

    float _deltaTime = 0.0f;
    float _largestRadius = 0.0f;
    float _longestTravel = 0.0f;
    float _cellSize = 1.0f;
    std::size_t _atRest = 0;
    std::vector<Item> _items;
    std::vector<int> _buckets;
    std::vector<std::size_t> _touched;  // in the order found
    std::vector<int> _untouched;        // crowd indices
};

}  // namespace Engine::Detail
