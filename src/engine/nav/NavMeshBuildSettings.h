#pragma once

namespace Engine {

// How the mesh is carved from the walkable geometry. Lengths in metres, angles
// in degrees. The mesh is built for one agent size: walls and obstacles are
// kept AgentRadius away, so the mesh edge is where an agent's centre may go.
struct NavMeshBuildSettings {
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    // Steps up to this height are walkable.
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlope = 45.0f;

    // Voxel size. Smaller cells follow obstacles more closely but build slower
    // (the cost grows with the square of the field's size over CellSize).
    float CellSize = 0.25f;
    float CellHeight = 0.2f;

    // Walkable patches smaller than this (m²) are dropped; patches smaller than
    // the merge area are merged into their neighbours where possible.
    float MinRegionArea = 4.0f;
    float MergeRegionArea = 25.0f;
    // Longest polygon edge along the mesh border.
    float MaxEdgeLength = 12.0f;
    // How far a simplified border may stray from the voxel outline.
    float MaxEdgeError = 0.3f;
    // Height detail: sample spacing and allowed error of the surface height.
    float DetailSampleDistance = 1.5f;
    float DetailSampleMaxError = 0.2f;
};

}  // namespace Engine
