#pragma once
// The geometry a navigation mesh is carved from: walkable triangles (the
// ground) and obstacle footprints cut out of them. All in world space.
//
// Only the walkable triangles are voxelised. An obstacle is a convex footprint
// with a height range: the ground beneath it (and AgentRadius around it) stops
// being walkable, so a building's inside and roof never become walkable
// islands, whatever its model looks like.
#include <optional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Scene;

struct NavMeshBuildInput {
    struct Obstacle {
        // Convex outline on the ground plane (x and z; y is ignored), any winding.
        std::vector<Vector3> Footprint;
        float MinY = 0.0f;
        float MaxY = 0.0f;
    };

    std::vector<Vector3> Vertices;
    // Three vertex indices per triangle. A triangle is walkable when it faces
    // up within the slope limit; facing up means clockwise seen from above,
    // with x to the right and z forward.
    std::vector<int> Indices;
    // Area id (0..NavMesh::MaxAreas - 1) per triangle.
    std::vector<int> TriangleAreas;
    std::vector<Obstacle> Obstacles;

    // Adds triangles as given (their winding decides which side is walkable).
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices, int area = 0);
    // Adds a flat or sloped quad a-b-c-d (a convex outline in order), turned to
    // face up whichever way it was wound.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int area = 0);
    // A horizontal rectangle centred on `center`, sizeX by sizeZ.
    void AddGroundPlane(const Vector3& center, float sizeX, float sizeZ, int area = 0);

    // A box obstacle: `size` along the box's own axes, turned by `rotation`.
    // Its footprint is the outline of the turned box seen from above.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Math::Identity);
    // A convex footprint standing from minY to maxY.
    void AddObstacle(const std::vector<Vector3>& footprint, float minY, float maxY);

    // The box around every vertex of the walkable triangles; none without triangles.
    std::optional<Bounds> GroundBounds() const;

    // Collects every active NavMeshSurface, Terrain and NavMeshObstacle of the scene.
    static NavMeshBuildInput FromScene(const Scene& scene);
    // The same, from the active surfaces, terrains and obstacles under one object (a level).
    static NavMeshBuildInput FromObject(const GameObject& root);
};

}  // namespace Engine
