#pragma once
// Mesh: triangle geometry in local space, fixed once built (Assign aside). The renderer uploads it
// once per graphics context and re-uploads it after the context was lost, so
// the vertex data stays on the CPU side. Meshes are shared: every soldier's
// box points at the same Mesh::Box().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Object.h"

namespace Engine {

class Mesh final : public Object {
public:
    struct Vertex {
        Vector3 Position;
        Vector3 Normal;
        Vector2 Uv;
    };

    // Triangles are counter-clockwise seen from their front, and the three
    // corners of a triangle share its normal: the GL backend lights each
    // triangle as one face (with its last corner's normal). `coarse`, when
    // given, is the same shape in fewer triangles; `detailAxes` (1 or 0 per
    // local axis) says along which axes its facets lie (see DetailAxes).
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
         std::shared_ptr<const Mesh> coarse = nullptr, const Vector3& detailAxes = Vector3{1.0f});

    // Replaces the geometry in the storage already held, so a mark rebuilt
    // in play allocates nothing once it has held as many triangles before.
    // Backends upload the mesh again when its Version changes.
    void Assign(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
    uint32_t Version() const { return _version; }

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const Vector3& BoundsMin() const { return _boundsMin; }
    const Vector3& BoundsMax() const { return _boundsMax; }
    // The same shape in fewer triangles, drawn instead when the mesh covers
    // only a few pixels (or shadow-map texels); null when there is none. The
    // round primitives have one, and it has a coarser one of its own for
    // when they shrink further.
    const std::shared_ptr<const Mesh>& Coarse() const { return _coarse; }
    // The local axes across which the coarse version loses detail: the
    // choice between the versions weighs the placed mesh's size along these
    // only. x and z for the cylinder, whose length along y adds no facets (a
    // rod is as round as it is thick); all three for the others (a capsule's
    // ends stretch with its length, and pointed ones would show).
    const Vector3& DetailAxes() const { return _detailAxes; }

    // Shared primitives, built on first use, centred on the origin, with one
    // normal per face for the faceted look:
    // a 1 m cube;
    static const std::shared_ptr<const Mesh>& Box();
    // a sphere 1 m across;
    static const std::shared_ptr<const Mesh>& Sphere();
    // a cylinder 1 m across and 2 m tall along y;
    static const std::shared_ptr<const Mesh>& Cylinder();
    // a capsule 1 m across and 2 m tall along y;
    static const std::shared_ptr<const Mesh>& Capsule();
    // a 10 m × 10 m ground square in the xz plane facing +y;
    static const std::shared_ptr<const Mesh>& Plane();
    // a 1 m × 1 m square in the xy plane facing -z (towards a camera that looks along +z).
    static const std::shared_ptr<const Mesh>& Quad();
    // Any shape, built once per distinct shape and parameters and shared from
    // then on (safe to call from several threads). Segments outside
    // MeshShape's range and Top outside 0..1 are clamped.
    static std::shared_ptr<const Mesh> Of(const MeshShape& shape);

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    Vector3 _boundsMin{0.0f};
    Vector3 _boundsMax{0.0f};
    std::shared_ptr<const Mesh> _coarse;
    Vector3 _detailAxes{1.0f};
    uint32_t _version = 0;

    void ComputeBounds();
};

}  // namespace Engine
