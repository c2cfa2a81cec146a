#pragma once

namespace Engine {

// How agents steer. Obstacle avoidance dominates the cost of a crowd update:
// each moving agent scores (AvoidanceDivisions × AvoidanceRings + 1) ×
// AvoidanceDepth candidate velocities against its neighbours and nearby walls.
// Standing agents and agents on the last metres of their path skip it. The
// defaults trade a little smoothness for a little over half the cost of the
// library's own settings (Stock()); see bench/NavBench.cpp.
struct NavCrowdSettings {
    // Agents the crowd holds before it grows (growing is done by rebuilding,
    // once, when an agent is added; it never happens during an update).
    int Capacity = 1024;
    // Largest agent radius expected; sizes the neighbour grid.
    float MaxAgentRadius = 2.0f;

    int AvoidanceDivisions = 5;
    int AvoidanceRings = 2;
    int AvoidanceDepth = 1;
    // Seconds ahead that avoidance looks for collisions.
    float AvoidanceHorizon = 2.0f;

    // Neighbours and walls are gathered within this many agent radii.
    float CollisionQueryRadii = 6.0f;
    // Shortcuts along the path are looked for up to this many radii ahead,
    // once every PathVisibilityInterval crowd steps per agent (staggered).
    float PathOptimizationRadii = 30.0f;
    int PathVisibilityInterval = 4;

    // Pushes close agents apart beyond what avoidance does (costs extra).
    bool Separation = false;
    float SeparationWeight = 2.0f;

    // Longest crowd step while any agent walks; a larger frame delta (fast
    // time scale) is split so agents do not overshoot corners. A crowd with
    // nobody walking takes any delta in one step.
    float MaxStep = 1.0f / 30.0f;

    // Standing agents that nothing can touch during a step are left out of
    // it: the step ends exactly as a full one (see detail/CrowdRest.h). Off
    // for comparison only.
    bool HoldStillAgents = true;

    // Every agent, standing or walking, gets full avoidance and visibility
    // optimisation every step, as the library does on its own. For
    // comparison only: it costs the most.
    bool SteerEveryAgent = false;

    // The library's own avoidance quality and ranges, for comparison.
    static NavCrowdSettings Stock() {
        NavCrowdSettings stock;
        stock.AvoidanceDivisions = 7;
        stock.AvoidanceRings = 2;
        stock.AvoidanceDepth = 5;
        stock.AvoidanceHorizon = 2.5f;
        stock.CollisionQueryRadii = 12.0f;
        stock.PathVisibilityInterval = 1;
        stock.SteerEveryAgent = true;
        return stock;
    }
};

}  // namespace Engine
