#pragma once

namespace Engine {

// How far an agent's path goes.
enum class NavMeshPathStatus {
    // The path ends at the destination.
    Complete,
    // The destination cannot be reached (off the mesh, inside an obstacle, on
    // a separate island or behind excluded areas): the path ends at the
    // nearest point the agent can reach.
    Partial,
    // No path: none was asked for, planning failed, or the agent is off the
    // mesh or disabled.
    Invalid,
};

}  // namespace Engine
