/*
 * Feeds a triangle list to Bullet in place and searches the same list for nearest points. The
 * vectors must stay untouched while a shape exists, which is why new data goes in through Reshape.
 */
#include "engine/physics/MeshCollider.h"

#include <limits>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/scene/Transform.h"

namespace Engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads the vertices in place");
static_assert(sizeof(uint32_t) == sizeof(int), "Bullet reads the indices in place as ints");

namespace {

// Nearest point of triangle abc to p, by the regions of the triangle's
// Voronoi diagram (vertices, edges, face).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // d1 and d2 project p, seen from a, onto the edges ab and ac; d3 and d4 do so from b, d5 and
    // d6 from c. Corners are ruled out before the edges next to them, and the face is what
    // remains.
    Vector3 ab = b - a;
    Vector3 ac = c - a;
    Vector3 ap = p - a;
    float d1 = glm::dot(ab, ap);
    float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp);
    float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // With a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -2, 0), d1 is 4 and d3 is
        // -12, so the point lies 4 / 16 along ab, at (1, 0, 0).
        return a + ab * (d1 / (d1 - d3));
    }
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp);
    float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // va, vb and vc are unnormalised barycentric weights. For the same triangle and p = (1, 1, 5)
    // they are 128, 64 and 64, which gives (1, 1, 0).
    float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    Reshape([&] {
        _vertices = std::move(vertices);
        _indices = std::move(indices);
        // Drops an incomplete last triangle: 8 indices become 6. Each index must be below the
        // vertex count, as ClosestPoint looks vertices up with it directly.
        _indices.resize(_indices.size() - _indices.size() % 3);
    });
}

bool MeshCollider::BuildShape(detail::ColliderState& state, const Vector3& scale) const {
    if (_indices.empty() || _vertices.empty()) {
        return false;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(_indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(_vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto mesh = std::make_unique<btTriangleIndexVertexArray>();
    mesh->addIndexedMesh(part, PHY_INTEGER);
    // Has to precede the shape, whose constructor builds its tree from the scaled triangles.
    mesh->setScaling(detail::ToBullet(scale));
    state.Shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape holds only a raw pointer to the mesh interface, so the state keeps it alive
    // alongside.
    state.Mesh = std::move(mesh);
    return true;
}

Bounds MeshCollider::LocalBounds() const {
    // The centre shifts the mesh as it does every shape.
    Bounds bounds = Bounds::At(Center() + (_vertices.empty() ? Vector3{0.0f} : _vertices.front()));
    for (const Vector3& vertex : _vertices) {
        bounds.Encapsulate(Center() + vertex);
    }
    return bounds;
}

Vector3 MeshCollider::ClosestPoint(const Vector3& point) const {
    const Transform& transform = GetTransform();
    // An empty mesh returns the query point itself.
    Vector3 best = point;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        Vector3 a = transform.TransformPoint(_vertices[_indices[i]] + Center());
        Vector3 b = transform.TransformPoint(_vertices[_indices[i + 1]] + Center());
        Vector3 c = transform.TransformPoint(_vertices[_indices[i + 2]] + Center());
        Vector3 candidate = ClosestOnTriangle(point, a, b, c);
        Vector3 offset = candidate - point;
        // Squared distances are enough for comparing; on a tie the earlier triangle stays.
        if (float distance = glm::dot(offset, offset); distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace Engine
