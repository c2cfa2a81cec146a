#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int RoundSegments = 12;

// Builds flat-shaded triangles. All primitives are convex around a centre (or
// face a known direction), so each triangle's winding is fixed up from the
// direction it should face instead of being got right by hand everywhere.
class FacetBuilder {
public:
    // `outside` points away from the solid at this triangle.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outside) {
        Vector3 normal = glm::cross(c - a, b - a);
        if (glm::dot(normal, normal) < 1e-14f) {
            return;  // degenerate (a pole of a sphere)
        }
        if (glm::dot(normal, outside) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = glm::normalize(normal);
        for (const Vector3& p : {a, b, c}) {
            _indices.push_back(static_cast<uint32_t>(_vertices.size()));
            _vertices.push_back({p, normal, UvOf(p)});
        }
    }

    // Convex solid around the origin.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
        Triangle(a, b, c, (a + b + c) / 3.0f);
    }

    // A planar quad a-b-c-d shares its four corners between its two triangles.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& outside) {
        Vector3 first = glm::cross(c - a, b - a);
        Vector3 second = glm::cross(d - a, c - a);
        if (glm::dot(first, first) < 1e-14f || glm::dot(second, second) < 1e-14f) {
            Triangle(a, b, c, outside);  // a quad that narrows to a point (a sphere's pole)
            Triangle(a, c, d, outside);
            return;
        }
        bool flip = glm::dot(first, outside) < 0.0f;
        Vector3 normal = glm::normalize(flip ? -first : first);
        auto base = static_cast<uint32_t>(_vertices.size());
        for (const Vector3& p : {a, b, c, d}) {
            _vertices.push_back({p, normal, UvOf(p)});
        }
        const uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
        for (uint32_t corner : order[flip ? 1 : 0]) {
            _indices.push_back(base + corner);
        }
    }
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        Quad(a, b, c, d, (a + b + c + d) / 4.0f);
    }

    std::shared_ptr<const Mesh> Build(std::shared_ptr<const Mesh> coarse = nullptr,
                                      const Vector3& detailAxes = Vector3{1.0f}) {
        return std::make_shared<const Mesh>(std::move(_vertices), std::move(_indices), std::move(coarse),
                                            detailAxes);
    }

private:
    // Planar mapping, enough for the flat-coloured primitives.
    static Vector2 UvOf(const Vector3& p) { return {p.x + 0.5f, p.z + 0.5f}; }

    std::vector<Mesh::Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

// Coarse versions of the round primitives, for when they cover a few pixels,
// and coarser still for when they cover fewer: there six flats and a single
// ring of latitude look the same as eight and two.
constexpr int CoarseSegments = 8;
constexpr int CoarsestSegments = 6;
// The detail of a cylinder lies across its axis.
const Vector3 AcrossTheAxis{1.0f, 0.0f, 1.0f};

Vector3 OnCircle(int segment, float radius, float y, int segments) {
    float angle = 2.0f * Pi * static_cast<float>(segment) / static_cast<float>(segments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A ring band of a sphere of `radius` centred at (0, centreY, 0), between the
// latitudes lat0 and lat1 (radians, -pi/2 at the bottom pole).
void SphereBand(FacetBuilder& builder, float radius, float centreY, float lat0, float lat1, int segments) {
    for (int s = 0; s < segments; ++s) {
        Vector3 a = OnCircle(s, radius * std::cos(lat0), centreY + radius * std::sin(lat0), segments);
        Vector3 b = OnCircle(s + 1, radius * std::cos(lat0), centreY + radius * std::sin(lat0), segments);
        Vector3 c = OnCircle(s + 1, radius * std::cos(lat1), centreY + radius * std::sin(lat1), segments);
        Vector3 d = OnCircle(s, radius * std::cos(lat1), centreY + radius * std::sin(lat1), segments);
        Vector3 outside = (a + b + c + d) / 4.0f - Vector3{0.0f, centreY, 0.0f};
        builder.Quad(a, b, c, d, outside);
    }
}

void Hemisphere(FacetBuilder& builder, float radius, float centreY, bool top, int rings, int segments) {
    for (int r = 0; r < rings; ++r) {
        float lat0 = 0.5f * Pi * static_cast<float>(r) / rings;
        float lat1 = 0.5f * Pi * static_cast<float>(r + 1) / rings;
        if (top) {
            SphereBand(builder, radius, centreY, lat0, lat1, segments);
        } else {
            SphereBand(builder, radius, centreY, -lat1, -lat0, segments);
        }
    }
}

void Tube(FacetBuilder& builder, float radius, float bottom, float top, int segments) {
    for (int s = 0; s < segments; ++s) {
        Vector3 a = OnCircle(s, radius, bottom, segments);
        Vector3 b = OnCircle(s + 1, radius, bottom, segments);
        Vector3 c = OnCircle(s + 1, radius, top, segments);
        Vector3 d = OnCircle(s, radius, top, segments);
        Vector3 outside = (a + b) * 0.5f - Vector3{0.0f, bottom, 0.0f};
        builder.Quad(a, b, c, d, outside);
    }
}

void Cap(FacetBuilder& builder, float radius, float y, float facing, int segments) {
    Vector3 centre{0.0f, y, 0.0f};
    for (int s = 0; s < segments; ++s) {
        builder.Triangle(centre, OnCircle(s, radius, y, segments), OnCircle(s + 1, radius, y, segments),
                         Vector3{0.0f, facing, 0.0f});
    }
}

std::shared_ptr<const Mesh> BuildBox() {
    FacetBuilder builder;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            // Corners of the face perpendicular to `axis` at `side`.
            Vector3 corners[4];
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            const float signs[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            for (int i = 0; i < 4; ++i) {
                corners[i][axis] = side;
                corners[i][u] = signs[i][0];
                corners[i][v] = signs[i][1];
            }
            builder.Quad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
    return builder.Build();
}

std::shared_ptr<const Mesh> BuildSphere(int segments, int rings, std::shared_ptr<const Mesh> coarse) {
    FacetBuilder builder;
    Hemisphere(builder, 0.5f, 0.0f, true, rings, segments);
    Hemisphere(builder, 0.5f, 0.0f, false, rings, segments);
    return builder.Build(std::move(coarse));
}

std::shared_ptr<const Mesh> BuildSphere() {
    return BuildSphere(RoundSegments, 4,
                       BuildSphere(CoarseSegments, 2, BuildSphere(CoarsestSegments, 1, nullptr)));
}

std::shared_ptr<const Mesh> BuildCylinder(int segments, std::shared_ptr<const Mesh> coarse) {
    FacetBuilder builder;
    Tube(builder, 0.5f, -1.0f, 1.0f, segments);
    Cap(builder, 0.5f, 1.0f, 1.0f, segments);
    Cap(builder, 0.5f, -1.0f, -1.0f, segments);
    return builder.Build(std::move(coarse), AcrossTheAxis);
}

std::shared_ptr<const Mesh> BuildCylinder() {
    return BuildCylinder(RoundSegments,
                         BuildCylinder(CoarseSegments, BuildCylinder(CoarsestSegments, nullptr)));
}

std::shared_ptr<const Mesh> BuildCapsule(int segments, int rings, std::shared_ptr<const Mesh> coarse) {
    FacetBuilder builder;
    Tube(builder, 0.5f, -0.5f, 0.5f, segments);
    Hemisphere(builder, 0.5f, 0.5f, true, rings, segments);
    Hemisphere(builder, 0.5f, -0.5f, false, rings, segments);
    return builder.Build(std::move(coarse));
}

std::shared_ptr<const Mesh> BuildCapsule() {
    return BuildCapsule(RoundSegments, 3,
                        BuildCapsule(CoarseSegments, 2, BuildCapsule(CoarsestSegments, 1, nullptr)));
}

std::shared_ptr<const Mesh> BuildPlane() {
    FacetBuilder builder;
    const float h = 5.0f;
    builder.Quad({-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}, Math::Up);
    return builder.Build();
}

std::shared_ptr<const Mesh> BuildQuad() {
    FacetBuilder builder;
    const float h = 0.5f;
    builder.Quad({-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}, -Math::Forward);
    return builder.Build();
}

// A ring of `segments` corners at height y whose flats lie `apothem` from the
// axis; the first flat faces +x, so four segments make an axis-aligned square.
Vector3 OnPolygon(int segment, int segments, float apothem, float y) {
    float step = 2.0f * Pi / static_cast<float>(segments);
    float angle = step * (static_cast<float>(segment) + 0.5f);
    float radius = apothem / std::cos(0.5f * step);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A truncated cone or pyramid in the unit cube; top 0 closes it to a point.
std::shared_ptr<const Mesh> BuildFrustum(int segments, float top) {
    FacetBuilder builder;
    const float h = 0.5f;
    for (int s = 0; s < segments; ++s) {
        Vector3 a = OnPolygon(s, segments, h, -h);
        Vector3 b = OnPolygon(s + 1, segments, h, -h);
        Vector3 c = OnPolygon(s + 1, segments, h * top, h);
        Vector3 d = OnPolygon(s, segments, h * top, h);
        Vector3 outside = (a + b) * 0.5f;
        outside.y = 0.0f;
        builder.Quad(a, b, c, d, outside);
        builder.Triangle({0.0f, -h, 0.0f}, a, b, -Math::Up);
        if (top > 0.0f) {
            builder.Triangle({0.0f, h, 0.0f}, d, c, Math::Up);
        }
    }
    return builder.Build();
}

// A prism of the triangle (-0.5, -0.5), (0.5, -0.5), (apexX, 0.5) in the xy
// plane, from z = -0.5 to 0.5. The apex at x = 0 makes a gable roof, at
// x = 0.5 a right-angled prism that BuildRamp turns.
std::shared_ptr<const Mesh> BuildPrism(float apexX) {
    FacetBuilder builder;
    const float h = 0.5f;
    const Vector3 front[3] = {{-h, -h, -h}, {h, -h, -h}, {apexX, h, -h}};
    Vector3 back[3];
    for (int i = 0; i < 3; ++i) {
        back[i] = front[i] + Vector3{0.0f, 0.0f, 1.0f};
    }
    const Vector3 centre{apexX / 3.0f, -h / 3.0f, 0.0f};
    builder.Triangle(front[0], front[1], front[2], -Math::Forward);
    builder.Triangle(back[0], back[1], back[2], Math::Forward);
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        Vector3 mid = (front[i] + front[j]) * 0.5f;
        Vector3 outside = mid - centre;
        outside.z = 0.0f;
        builder.Quad(front[i], front[j], back[j], back[i], outside);
    }
    return builder.Build();
}

// The ramp rises towards +z: the prism with its right angle at +x, turned a
// quarter about y so that its slope faces -z and up.
std::shared_ptr<const Mesh> BuildRamp() {
    std::shared_ptr<const Mesh> prism = BuildPrism(0.5f);
    std::vector<Mesh::Vertex> vertices = prism->Vertices();
    for (Mesh::Vertex& vertex : vertices) {
        // (x, z) -> (-z, x): +x (the upright side) goes to +z.
        vertex.Position = {-vertex.Position.z, vertex.Position.y, vertex.Position.x};
        vertex.Normal = {-vertex.Normal.z, vertex.Normal.y, vertex.Normal.x};
        vertex.Uv = {vertex.Position.x + 0.5f, vertex.Position.z + 0.5f};
    }
    return std::make_shared<const Mesh>(std::move(vertices), prism->Indices());
}

// Built on first use and kept for the whole run.
template <std::shared_ptr<const Mesh> (*Build)()>
const std::shared_ptr<const Mesh>& Cached() {
    static const std::shared_ptr<const Mesh> mesh = Build();
    return mesh;
}

}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::shared_ptr<const Mesh> coarse,
           const Vector3& detailAxes)
    : _vertices(std::move(vertices)),
      _indices(std::move(indices)),
      _coarse(std::move(coarse)),
      _detailAxes(detailAxes) {
    ComputeBounds();
}

void Mesh::Assign(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
    ComputeBounds();
    ++_version;
}

void Mesh::ComputeBounds() {
    _boundsMin = _boundsMax = Vector3{0.0f};
    if (!_vertices.empty()) {
        _boundsMin = _boundsMax = _vertices.front().Position;
        for (const Vertex& vertex : _vertices) {
            _boundsMin = glm::min(_boundsMin, vertex.Position);
            _boundsMax = glm::max(_boundsMax, vertex.Position);
        }
    }
}

const std::shared_ptr<const Mesh>& Mesh::Box() {
    return Cached<BuildBox>();
}

const std::shared_ptr<const Mesh>& Mesh::Sphere() {
    return Cached<BuildSphere>();
}

const std::shared_ptr<const Mesh>& Mesh::Cylinder() {
    return Cached<BuildCylinder>();
}

const std::shared_ptr<const Mesh>& Mesh::Capsule() {
    return Cached<BuildCapsule>();
}

const std::shared_ptr<const Mesh>& Mesh::Plane() {
    return Cached<BuildPlane>();
}

const std::shared_ptr<const Mesh>& Mesh::Quad() {
    return Cached<BuildQuad>();
}

std::shared_ptr<const Mesh> Mesh::Of(const MeshShape& shape) {
    using Kind = MeshShape::Kind;
    switch (shape.Shape) {
        case Kind::Box:
            return Box();
        case Kind::Sphere:
            return Sphere();
        case Kind::Cylinder:
            return Cylinder();
        case Kind::Capsule:
            return Capsule();
        case Kind::Plane:
            return Plane();
        case Kind::Quad:
            return Quad();
        case Kind::Cone:
        case Kind::Frustum:
        case Kind::Wedge:
        case Kind::Ramp:
            break;
    }
    // One key per distinct mesh: parameters a shape ignores are dropped.
    MeshShape key;
    key.Shape = shape.Shape;
    bool round = shape.Shape == Kind::Cone || shape.Shape == Kind::Frustum;
    key.Segments = round ? std::clamp(shape.Segments, MeshShape::MinSegments, MeshShape::MaxSegments) : 0;
    // NaN would break the map's ordering; it reads as a closed top.
    float top = std::isnan(shape.Top) ? 0.0f : std::clamp(shape.Top, 0.0f, 1.0f);
    key.Top = shape.Shape == Kind::Frustum ? top : 0.0f;

    static std::mutex mutex;
    static std::map<MeshShape, std::shared_ptr<const Mesh>> built;
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<const Mesh>& mesh = built[key];
    if (!mesh) {
        switch (key.Shape) {
            case Kind::Wedge:
                mesh = BuildPrism(0.0f);
                break;
            case Kind::Ramp:
                mesh = BuildRamp();
                break;
            default:
                mesh = BuildFrustum(key.Segments, key.Top);
                break;
        }
    }
    return mesh;
}

}  // namespace Engine
