/*
 * Gathers walkable ground and obstacles into flat world-space lists for the mesh builder. Planes
 * and surfaces pass through AddQuad to AddTriangles, which keeps vertices, indices and areas in
 * step, while boxes are flattened to a convex outline and end in AddObstacle. FromScene and
 * FromObject differ only in where they look for components: both hand what they find to
 * FromComponents, which skips the disabled ones.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <algorithm>
#include <array>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"

namespace Engine {
namespace {

// Twice the signed area of the triangle a-b-c seen from above; negative when
// it faces up (clockwise with x right and z forward).
float UpwardCross(const Vector3& a, const Vector3& b, const Vector3& c) {
    // For a = (0, 0), b = (0, 1), c = (1, 1) in (x, z), a clockwise turn, this gives 0 * 1 - 1 * 1
    // = -1.
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Convex hull of points on the ground plane (monotone chain).
std::vector<Vector3> GroundHull(std::vector<Vector3> points) {
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Both chains share this buffer, and neither can be longer than the list of points.
    std::vector<Vector3> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Popping at 0 as well as below drops repeated points and points along an edge. The eight
        // corners of an unturned box, equal in pairs seen from above, thus leave four.
        while (k >= 2 && UpwardCross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The way back continues from the lower chain's last point, which `lower` keeps from being
    // popped.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && UpwardCross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i - 1];
    }
    // The way back ends on the first point again, so the last entry is a repeat. Corners that all
    // lie on one line leave two points, too few for CutObstacles to cut anything.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

void NavMeshBuildInput::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                     int area) {
    // Incoming indices count from 0 within `vertices`: with 4 vertices already stored, index 2
    // becomes 6.
    int base = static_cast<int>(Vertices.size());
    Vertices.insert(Vertices.end(), vertices.begin(), vertices.end());
    for (int index : indices) {
        Indices.push_back(base + index);
    }
    // Growing the list fills in `area` for the new triangles alone; those added earlier keep
    // theirs.
    TriangleAreas.resize(Indices.size() / 3, area);
}

void NavMeshBuildInput::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                int area) {
    // In a convex outline both triangles turn the same way, so the first decides for both.
    // AddGroundPlane's corners run counter-clockwise: 10 m by 10 m gives 10 * 10 = 100, so the
    // second branch swaps two corners of each triangle.
    if (UpwardCross(a, b, c) <= 0.0f) {
        AddTriangles({a, b, c, d}, {0, 1, 2, 0, 2, 3}, area);
    } else {
        AddTriangles({a, b, c, d}, {0, 2, 1, 0, 3, 2}, area);
    }
}

void NavMeshBuildInput::AddGroundPlane(const Vector3& center, float sizeX, float sizeZ, int area) {
    float x = sizeX * 0.5f;
    float z = sizeZ * 0.5f;
    AddQuad(center + Vector3{-x, 0.0f, -z}, center + Vector3{x, 0.0f, -z}, center + Vector3{x, 0.0f, z},
            center + Vector3{-x, 0.0f, z}, area);
}

void NavMeshBuildInput::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    std::vector<Vector3> corners;
    // The centre lies between the lowest and the highest corner, so it can start both searches.
    float minY = center.y;
    float maxY = center.y;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side along x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        Vector3 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        Vector3 corner = center + rotation * (local * size);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
        corners.push_back(corner);
    }
    AddObstacle(GroundHull(std::move(corners)), minY, maxY);
}

void NavMeshBuildInput::AddObstacle(const std::vector<Vector3>& footprint, float minY, float maxY) {
    Obstacles.push_back({footprint, minY, maxY});
}

namespace {

NavMeshBuildInput FromComponents(const std::vector<NavMeshSurface*>& surfaces,
                                 const std::vector<NavMeshObstacle*>& obstacles,
                                 const std::vector<Terrain*>& terrains) {
    NavMeshBuildInput input;
    for (Terrain* terrain : terrains) {
        if (terrain->Enabled()) {
            terrain->AddWalkable(input);
        }
    }
    for (const NavMeshSurface* surface : surfaces) {
        if (!surface->Enabled()) {
            continue;
        }
        const Transform& transform = surface->GetTransform();
        float x = surface->Size().x * 0.5f;
        // Size has two components; its y runs along the local z axis.
        float z = surface->Size().y * 0.5f;
        input.AddQuad(transform.TransformPoint({-x, 0.0f, -z}), transform.TransformPoint({x, 0.0f, -z}),
                      transform.TransformPoint({x, 0.0f, z}), transform.TransformPoint({-x, 0.0f, z}),
                      surface->Area());
    }
    for (const NavMeshObstacle* obstacle : obstacles) {
        if (!obstacle->Enabled()) {
            continue;
        }
        const Transform& transform = obstacle->GetTransform();
        // AddBox knows nothing of scale, so it is applied to the size here: a unit cube under
        // scale (4, 2, 1) becomes 4 by 2 by 1 before it is turned.
        input.AddBox(transform.TransformPoint(obstacle->Center()), obstacle->Size() * transform.LossyScale(),
                     transform.Rotation());
    }
    return input;
}

}  // namespace

std::optional<Bounds> NavMeshBuildInput::GroundBounds() const {
    if (Indices.empty()) {
        return std::nullopt;
    }
    // Starts from a vertex in use and walks the indices, so a vertex without a triangle does not
    // widen the box.
    Bounds bounds = Bounds::At(Vertices[Indices.front()]);
    for (int index : Indices) {
        bounds.Encapsulate(Vertices[index]);
    }
    return bounds;
}

NavMeshBuildInput NavMeshBuildInput::FromScene(const Scene& scene) {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    scene.FindComponents(surfaces);
    scene.FindComponents(obstacles);
    std::vector<Terrain*> terrains;
    scene.FindComponents(terrains);
    return FromComponents(surfaces, obstacles, terrains);
}

NavMeshBuildInput NavMeshBuildInput::FromObject(const GameObject& root) {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    root.GetComponentsInChildren(surfaces);
    root.GetComponentsInChildren(obstacles);
    std::vector<Terrain*> terrains;
    root.GetComponentsInChildren(terrains);
    return FromComponents(surfaces, obstacles, terrains);
}

}  // namespace Engine
