#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

// A triangle mesh for static geometry (ground, buildings). It never becomes
// part of a rigidbody's shape: under a rigidbody it follows its transform.
class MeshCollider final : public Collider {
public:
    // Vertices in the object's local space; three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    // The nearest point of any triangle (a linear search over the mesh).
    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds LocalBounds() const override;

private:
    bool BuildShape(detail::ColliderState& state, const Vector3& scale) const override;
    bool JoinsBody() const override { return false; }

    std::vector<Vector3> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine
