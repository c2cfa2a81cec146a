#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/PerlinNoise.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Flat-shaded triangles of one colour.
class FacetMesh {
public:
    // Adds a-b-c facing `outside` (its front is the lit side).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outside = Math::Up) {
        Vector3 normal = glm::cross(c - a, b - a);
        if (glm::dot(normal, normal) < 1e-12f) {
            return;
        }
        if (glm::dot(normal, outside) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = glm::normalize(normal);
        for (const Vector3& p : {a, b, c}) {
            _indices.push_back(static_cast<uint32_t>(_vertices.size()));
            _vertices.push_back({p, normal, Vector2{p.x, p.z} * 0.1f});
        }
    }
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& outside = Math::Up) {
        Triangle(a, b, c, outside);
        Triangle(a, c, d, outside);
    }
    bool Empty() const { return _indices.empty(); }
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<Mesh>(std::move(_vertices), std::move(_indices));
    }

private:
    std::vector<Mesh::Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

// Facets of one colour sorted into square tiles of the ground plane, one
// mesh a tile, so that the renderer can leave out the tiles outside the view
// and the shadow map: the software renderer transforms every vertex it is
// handed, seen or not, and one mesh round the whole field is always in view.
// A shape (a quad, a tree) goes whole into the tile of the point it is filed
// under.
class TiledFacets {
public:
    explicit TiledFacets(float tile) : _tile(tile) {}
    FacetMesh& At(float x, float z) {
        return _tiles[{static_cast<int>(std::floor(x / _tile)), static_cast<int>(std::floor(z / _tile))}];
    }
    std::map<std::pair<int, int>, FacetMesh>& Tiles() { return _tiles; }

private:
    float _tile;
    std::map<std::pair<int, int>, FacetMesh> _tiles;
};

Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A small deterministic source for scenery placement: the game's own random
// source must not be drawn from here, or building a level would change play.
class Scatter {
public:
    explicit Scatter(int seed) : _state(static_cast<uint32_t>(seed) * 747796405u + 2891336453u) {}
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        uint32_t word = ((_state >> ((_state >> 28u) + 4u)) ^ _state) * 277803737u;
        return static_cast<float>((word >> 22u) ^ word) / 4294967296.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t _state;
};

// Ground colour families; a key is family * 8 + shade.
enum Family { Grass = 0, Steep = 1, Path = 2, Riverbed = 3, Shore = 4 };
constexpr int Key(Family family, int shade) {
    return family * 8 + shade;
}

const Vector3 Earth{0.5f, 0.43f, 0.31f};
const Vector3 Dirt{0.63f, 0.54f, 0.39f};
const Vector3 Mud{0.34f, 0.31f, 0.23f};
const Vector3 Sand{0.72f, 0.66f, 0.48f};
// Deep enough against the grass and the pale banks to read as a river from
// the start camera, through the fog.
const Vector4 WaterColour{0.11f, 0.3f, 0.52f, 1.0f};
const Vector4 FoliageColour{0.2f, 0.36f, 0.18f, 1.0f};
const Vector4 TrunkColour{0.4f, 0.29f, 0.19f, 1.0f};
constexpr float GroundFriction = 1.4f;
// How far beyond a camera point the scenery reaches (the cameras' far clip
// is 250 m), and the most it ever reaches beyond the field.
constexpr float SightDistance = 260.0f;
constexpr float MaxSceneryReach = 700.0f;
const Vector4 RockColour{0.52f, 0.51f, 0.48f, 1.0f};
// The side of the tiles the scenery is cut into, metres. Each tile costs a
// draw (a tone of the hills a tile, a tree line a tile); at 60 m the cameras
// behind a field are handed about a third of the scenery's triangles, and
// smaller tiles would add more draws than they save triangles.
constexpr float SceneryTile = 60.0f;

Vector4 KeyColour(const Vector4& base, int key) {
    const Vector3 c{base.x, base.y, base.z};
    const int shade = key % 8;
    Vector3 colour;
    switch (static_cast<Family>(key / 8)) {
        case Grass:
            // Eight grass tones a small step apart, the darker ones bluer, the
            // lighter ones yellower: neighbouring cells differ by one step at
            // most, so the field shades smoothly instead of in patches.
            colour = c * (0.95f + 0.014f * static_cast<float>(shade)) +
                     Vector3{0.0045f, 0.0017f, -0.0034f} * (static_cast<float>(shade) - 3.5f);
            break;
        case Steep:
            // Shades 0..3 bare earth on the steepest cells, 4..7 half of it on
            // the cells between, so a slope browns in two steps, not one edge.
            colour =
                Mix(c, Earth, shade < 4 ? 0.5f : 0.25f) * (0.94f + 0.03f * static_cast<float>(shade % 4));
            break;
        case Path:
            colour = Mix(c, Dirt, 0.62f) * (0.95f + 0.07f * static_cast<float>(shade));
            break;
        case Riverbed:
            colour = Mix(c, Mud, 0.65f);
            break;
        case Shore:
            colour = Mix(c, Sand, 0.45f);
            break;
    }
    colour = glm::clamp(colour, Vector3{0.0f}, Vector3{1.0f});
    return {colour, base.w};
}

// A worn path's bands: the trodden edge and its paler middle, each a little
// above the ground (the middle above the edge) so neither flickers through
// what lies under it.
constexpr float PathEdgeLift = 0.02f;
constexpr float PathMiddleLift = Terrain::PathClearance;
constexpr float PathMiddleShare = 0.45f;
// Metres between two width samples along a path, and the corners of the
// round patch laid at each of its bends.
constexpr float PathStep = 1.25f;
constexpr int PathBendCorners = 12;

MeshRenderer& AddRenderer(GameObject& object, std::shared_ptr<const Mesh> mesh, const char* material,
                          const Vector4& colour) {
    auto shared = std::make_shared<Material>(material);
    shared->SetColor(Material::BaseColorId, Color::FromVector(colour));
    return object.AddComponent<MeshRenderer>(std::move(mesh), std::move(shared));
}

// Whether a renderer casts into the shadow map.
enum class Casts { Shadows, Nothing };

// Gives `mesh` to the next renderer of `pool`, adding one when all are used.
// Ground and hills cast nothing: seen from the sun nearly all their faces
// turn towards it, and the shadow pass draws only those turned away, so
// they would cost their many triangles there for next to no shadow.
void PlaceRenderer(GameObject& object, std::vector<MeshRenderer*>& pool, std::size_t& used,
                   std::shared_ptr<const Mesh> mesh, const char* material, const Vector4& colour,
                   Casts casts) {
    if (used < pool.size()) {
        MeshRenderer& renderer = *pool[used];
        auto shared = std::make_shared<Material>(material);
        shared->SetColor(Material::BaseColorId, Color::FromVector(colour));
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(shared));
        renderer.SetEnabled(true);
    } else {
        pool.push_back(&AddRenderer(object, std::move(mesh), material, colour));
    }
    pool[used]->SetCastsShadows(casts == Casts::Shadows);
    ++used;
}

// Switches off the renderers of `pool` that a rebuild no longer needs.
void RetireRenderers(std::vector<MeshRenderer*>& pool, std::size_t used) {
    for (std::size_t k = used; k < pool.size(); ++k) {
        pool[k]->SetEnabled(false);
    }
}

}  // namespace

void Terrain::Awake() {
    Build();
}

void Terrain::Build() {
    if (_built) {
        return;
    }
    _built = true;
    _heights = Heightfield(_size, _cell, _seed, _features);
    if (_sceneryOnly) {
        if (_scenery) {
            BuildScenery();
        }
        return;
    }

    // One collider over the field's triangles, in the object's space.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    const int columns = _heights.CellsX() + 1;
    for (int j = 0; j <= _heights.CellsZ(); ++j) {
        for (int i = 0; i < columns; ++i) {
            vertices.push_back(_heights.Point(i, j));
        }
    }
    for (int j = 0; j < _heights.CellsZ(); ++j) {
        for (int i = 0; i < _heights.CellsX(); ++i) {
            const uint32_t corners[4] = {static_cast<uint32_t>(j * columns + i),
                                         static_cast<uint32_t>(j * columns + i + 1),
                                         static_cast<uint32_t>((j + 1) * columns + i + 1),
                                         static_cast<uint32_t>((j + 1) * columns + i)};
            for (const auto& triangle : Heightfield::CellTriangles) {
                for (int corner : triangle) {
                    indices.push_back(corners[corner]);
                }
            }
        }
    }
    _collider = &GetGameObject().AddComponent<MeshCollider>();
    // Grass and earth hold what rests on them: crates and barrels stay put on
    // slopes up to some 35°, where the default would let them slide from 14°.
    _collider->SetFriction(GroundFriction);
    _collider->SetMesh(std::move(vertices), std::move(indices));

    BuildGround();
    if (_scenery) {
        BuildScenery();
    }
}

const Heightfield& Terrain::Heights() {
    Build();
    return _heights;
}

float Terrain::GroundHeight(const Vector3& world) {
    Build();
    const Transform& transform = GetTransform();
    Vector3 local = transform.InverseTransformPoint(world);
    return transform.TransformPoint({local.x, _heights.HeightAt(local.x, local.z), local.z}).y;
}

bool Terrain::Covers(const Vector3& world) {
    Build();
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return _heights.Contains(local.x, local.z);
}

void Terrain::SetWornPaths(const std::vector<std::vector<Vector3>>& paths, float width) {
    Build();
    if (_sceneryOnly) {
        return;
    }
    _paths.clear();
    for (const auto& path : paths) {
        std::vector<Vector2> local;
        for (const Vector3& point : path) {
            Vector3 p = GetTransform().InverseTransformPoint(point);
            local.emplace_back(p.x, p.z);
        }
        if (!local.empty()) {
            _paths.push_back(std::move(local));
        }
    }
    _pathWidth = width;
    BuildGround();
}

void Terrain::AddWalkable(NavMeshBuildInput& input) {
    Build();
    if (_sceneryOnly) {
        return;
    }
    const Transform& transform = GetTransform();
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const int columns = _heights.CellsX() + 1;
    for (int j = 0; j <= _heights.CellsZ(); ++j) {
        for (int i = 0; i < columns; ++i) {
            vertices.push_back(transform.TransformPoint(_heights.Point(i, j)));
        }
    }
    for (int j = 0; j < _heights.CellsZ(); ++j) {
        for (int i = 0; i < _heights.CellsX(); ++i) {
            if (_heights.CellUnderWater(i, j)) {
                continue;
            }
            const int corners[4] = {j * columns + i, j * columns + i + 1, (j + 1) * columns + i + 1,
                                    (j + 1) * columns + i};
            // Facing up for the mesh builder is clockwise seen from above.
            for (const auto& triangle : Heightfield::CellTriangles) {
                indices.insert(indices.end(),
                               {corners[triangle[0]], corners[triangle[2]], corners[triangle[1]]});
            }
        }
    }
    input.AddTriangles(vertices, indices);
}

int Terrain::CellColour(int i, int j) const {
    const Vector3 a = _heights.Point(i, j);
    const Vector3 c = _heights.Point(i + 1, j + 1);
    const Vector3 b = _heights.Point(i + 1, j);
    const Vector3 d = _heights.Point(i, j + 1);
    const Vector2 centre{(a.x + c.x) * 0.5f, (a.z + c.z) * 0.5f};
    if (_heights.CellUnderWater(i, j)) {
        return Key(Riverbed, 0);
    }
    float level = 0.0f;
    if (_heights.WaterAt(centre.x, centre.y, level)) {
        return Key(Shore, 0);
    }
    // Steepness from the cell's corners: rise over run along both diagonals.
    const float run = glm::length(Vector2{c.x - a.x, c.z - a.z});
    const float slope = std::max(std::abs(c.y - a.y), std::abs(d.y - b.y)) / run;
    // Shades follow broad, smooth noise only: a finer term would give
    // neighbouring cells unrelated shades, a patchwork of cell edges.
    const float patches = PerlinNoise::Sample(centre.x * 0.04f + 11.0f + static_cast<float>(_seed % 97),
                                              centre.y * 0.04f - 5.0f);
    if (slope > 0.42f) {
        const int shade = std::clamp(static_cast<int>((patches - 0.5f) * 8.0f + 2.0f), 0, 3);
        return Key(Steep, slope > 0.55f ? shade : shade + 4);
    }
    return Key(Grass, std::clamp(static_cast<int>((patches - 0.5f) * 10.0f + 4.0f), 0, 7));
}

void Terrain::Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out) {
    Heightfield::DrapeScratch scratch;
    Drape(polygon, lift, out, scratch);
}

void Terrain::Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out,
                    Heightfield::DrapeScratch& scratch) {
    Build();
    if (_sceneryOnly) {
        return;
    }
    // The object is only ever moved, so local and world differ by its position.
    const Vector3 origin = GetTransform().Position();
    std::vector<Vector2>& local = scratch.Local;
    local.clear();
    for (const Vector2& p : polygon) {
        local.push_back(p - Vector2{origin.x, origin.z});
    }
    const std::size_t first = out.size();
    _heights.Drape(local, lift, out, scratch);
    for (std::size_t k = first; k < out.size(); ++k) {
        out[k] += origin;
    }
}

void Terrain::DrapePaths(std::map<int, std::vector<Vector3>>& bands) const {
    if (_pathWidth <= 0.0f) {
        return;
    }
    // The width wanders a little along the path, as feet wear it.
    auto halfWidth = [&](const Vector2& p) {
        const float wobble = PerlinNoise::Sample(p.x * 0.21f + 7.3f, p.y * 0.21f - 3.1f);
        return _pathWidth * 0.5f * (0.8f + 0.4f * wobble);
    };
    std::vector<Vector2> polygon;
    for (const auto& [share, lift, key] : {std::tuple{1.0f, PathEdgeLift, Key(Path, 0)},
                                           std::tuple{PathMiddleShare, PathMiddleLift, Key(Path, 1)}}) {
        std::vector<Vector3>& out = bands[key];
        for (const auto& path : _paths) {
            for (std::size_t k = 0; k < path.size(); ++k) {
                // A round patch at every point, so bends have no notch.
                const Vector2& at = path[k];
                const float radius = halfWidth(at) * share;
                polygon.clear();
                for (int c = 0; c < PathBendCorners; ++c) {
                    const float angle = 6.2831853f * static_cast<float>(c) / PathBendCorners;
                    polygon.push_back(at + Vector2{std::cos(angle), std::sin(angle)} * radius);
                }
                _heights.Drape(polygon, lift, out);
                if (k + 1 >= path.size()) {
                    continue;
                }
                const Vector2 along = path[k + 1] - at;
                const float length = glm::length(along);
                if (length < 1e-3f) {
                    continue;
                }
                const Vector2 side = Vector2{-along.y, along.x} / length;
                const int steps = std::max(1, static_cast<int>(std::ceil(length / PathStep)));
                for (int s = 0; s < steps; ++s) {
                    const Vector2 p = at + along * (static_cast<float>(s) / steps);
                    const Vector2 q = at + along * (static_cast<float>(s + 1) / steps);
                    const float wp = halfWidth(p) * share;
                    const float wq = halfWidth(q) * share;
                    polygon.assign({p - side * wp, q - side * wq, q + side * wq, p + side * wp});
                    _heights.Drape(polygon, lift, out);
                }
            }
        }
    }
}

void Terrain::BuildGround() {
    std::map<int, FacetMesh> shades;
    FacetMesh water;
    for (int j = 0; j < _heights.CellsZ(); ++j) {
        for (int i = 0; i < _heights.CellsX(); ++i) {
            const Vector3 corners[4] = {_heights.Point(i, j), _heights.Point(i + 1, j),
                                        _heights.Point(i + 1, j + 1), _heights.Point(i, j + 1)};
            FacetMesh& mesh = shades[CellColour(i, j)];
            for (const auto& triangle : Heightfield::CellTriangles) {
                mesh.Triangle(corners[triangle[0]], corners[triangle[1]], corners[triangle[2]]);
            }
            float level = 0.0f;
            if (_heights.CellUnderWater(i, j) &&
                _heights.WaterAt((corners[0].x + corners[2].x) * 0.5f, (corners[0].z + corners[2].z) * 0.5f,
                                 level)) {
                auto flat = [level](Vector3 p) { return Vector3{p.x, level, p.z}; };
                water.Quad(flat(corners[0]), flat(corners[1]), flat(corners[2]), flat(corners[3]));
            }
        }
    }
    std::map<int, std::vector<Vector3>> bands;
    DrapePaths(bands);
    for (const auto& [key, points] : bands) {
        FacetMesh& mesh = shades[key];
        for (std::size_t k = 0; k + 2 < points.size(); k += 3) {
            mesh.Triangle(points[k], points[k + 1], points[k + 2]);
        }
    }
    // A skirt hangs from the field's edge, so the seam with the scenery
    // beyond never shows a gap.
    FacetMesh& skirt = shades[Key(Grass, 1)];
    const float drop = 4.0f;
    auto hang = [&](const Vector3& p, const Vector3& q, const Vector3& outside) {
        skirt.Quad(p, q, q - Vector3{0.0f, drop, 0.0f}, p - Vector3{0.0f, drop, 0.0f}, outside);
    };
    for (int i = 0; i < _heights.CellsX(); ++i) {
        hang(_heights.Point(i, 0), _heights.Point(i + 1, 0), -Math::Forward);
        hang(_heights.Point(i, _heights.CellsZ()), _heights.Point(i + 1, _heights.CellsZ()), Math::Forward);
    }
    for (int j = 0; j < _heights.CellsZ(); ++j) {
        hang(_heights.Point(0, j), _heights.Point(0, j + 1), -Math::Right);
        hang(_heights.Point(_heights.CellsX(), j), _heights.Point(_heights.CellsX(), j + 1), Math::Right);
    }

    // Reuse the renderers of an earlier build; switch off the ones left over.
    std::size_t used = 0;
    for (auto& [key, mesh] : shades) {
        if (!mesh.Empty()) {
            PlaceRenderer(GetGameObject(), _groundRenderers, used, mesh.Build(), "Ground",
                          KeyColour(_colour, key), Casts::Nothing);
        }
    }
    if (!water.Empty()) {
        PlaceRenderer(GetGameObject(), _groundRenderers, used, water.Build(), "Water", WaterColour,
                      Casts::Nothing);
    }
    RetireRenderers(_groundRenderers, used);
}

void Terrain::BuildScenery() {
    const float halfX = _heights.Size().x * 0.5f;
    const float halfZ = _heights.Size().y * 0.5f;
    const float noiseShift = static_cast<float>(_seed % 89) * 3.7f;
    // Rings of grid lines beyond the edge: fine near the field, where
    // cameras behind it look down on the ground, coarser farther out.
    std::vector<float> rings;
    for (float d = 4.0f; d <= 40.0f; d += 4.0f) {
        rings.push_back(d);
    }
    for (float d = 50.0f; d <= 100.0f; d += 10.0f) {
        rings.push_back(d);
    }
    for (float d = 120.0f; d <= 200.0f; d += 20.0f) {
        rings.push_back(d);
    }
    // Past every camera point by more than the farthest the cameras see.
    float farthest = 0.0f;
    for (const Vector3& point : _viewpoints) {
        farthest = std::max(farthest, glm::length(Vector2{std::max(std::abs(point.x) - halfX, 0.0f),
                                                          std::max(std::abs(point.z) - halfZ, 0.0f)}));
    }
    const float reach = std::min(farthest + SightDistance, MaxSceneryReach);
    for (float d = 240.0f; d < reach + 40.0f; d += 40.0f) {
        rings.push_back(d);
    }
    // Along the field's sides, grid lines about 10 m apart.
    const float step = 10.0f;
    auto outside = [&](float x, float z) {
        return glm::length(Vector2{std::max(std::abs(x) - halfX, 0.0f), std::max(std::abs(z) - halfZ, 0.0f)});
    };
    // The field's edge height, rising into hills with distance.
    auto height = [&](float x, float z) {
        const float d = outside(x, z);
        const float hills = PerlinNoise::Sample(x * 0.018f + noiseShift, z * 0.018f - noiseShift);
        const float bumps = PerlinNoise::Sample(x * 0.07f - noiseShift, z * 0.07f + 2.0f) - 0.5f;
        // Around another ground the scenery starts just below it, so the
        // hills rise out of it with no seam to fight over.
        const float edge = _sceneryOnly ? -0.3f : _heights.HeightAt(x, z);
        float h = edge + SmoothStep(8.0f, 75.0f, d) * (5.0f + 9.0f * hills) +
                  std::max(0.0f, d - 75.0f) * 0.03f + SmoothStep(0.0f, 25.0f, d) * bumps * 3.0f;
        // Hills stay well below a camera point near them, so no camera
        // behind the field looks into a hillside, and below the horizon of
        // every camera point, so the sky shows above them.
        for (const Vector3& point : _viewpoints) {
            const float away = glm::length(Vector2{x - point.x, z - point.z});
            h = std::min(h, point.y - 22.0f + std::max(0.0f, away - 40.0f) * 0.1f);
        }
        return h;
    };
    auto coordinates = [&](float half) {
        std::vector<float> values;
        for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
            values.push_back(-half - *ring);
        }
        const int inner = std::max(1, static_cast<int>(std::lround(2.0f * half / step)));
        for (int k = 0; k <= inner; ++k) {
            values.push_back(-half + 2.0f * half * static_cast<float>(k) / static_cast<float>(inner));
        }
        for (float ring : rings) {
            values.push_back(half + ring);
        }
        return values;
    };
    const std::vector<float> xs = coordinates(halfX);
    const std::vector<float> zs = coordinates(halfZ);
    // Tones a small step apart over broad noise, as on the field: big
    // scenery cells with unrelated tones would show as a patchwork.
    constexpr int HillTones = 6;
    std::vector<TiledFacets> hillShades(HillTones, TiledFacets(SceneryTile));
    for (std::size_t b = 0; b + 1 < zs.size(); ++b) {
        for (std::size_t a = 0; a + 1 < xs.size(); ++a) {
            const bool insideX = xs[a] >= -halfX - 1e-3f && xs[a + 1] <= halfX + 1e-3f;
            const bool insideZ = zs[b] >= -halfZ - 1e-3f && zs[b + 1] <= halfZ + 1e-3f;
            if (insideX && insideZ) {
                continue;
            }
            const Vector3 p00{xs[a], height(xs[a], zs[b]), zs[b]};
            const Vector3 p10{xs[a + 1], height(xs[a + 1], zs[b]), zs[b]};
            const Vector3 p11{xs[a + 1], height(xs[a + 1], zs[b + 1]), zs[b + 1]};
            const Vector3 p01{xs[a], height(xs[a], zs[b + 1]), zs[b + 1]};
            const float tone = PerlinNoise::Sample(xs[a] * 0.015f + 1.5f, zs[b] * 0.015f + noiseShift);
            hillShades[std::clamp(static_cast<int>((tone - 0.5f) * 6.0f + 3.0f), 0, HillTones - 1)]
                .At(xs[a], zs[b])
                .Quad(p00, p10, p11, p01);
        }
    }

    // Nothing stands between a camera point behind the field and the field:
    // trees there would hide the near units and the missile would fly
    // through them.
    auto InSightLane = [&](float x, float z) {
        for (const Vector3& point : _viewpoints) {
            if (outside(point.x, point.z) <= 0.0f) {
                continue;
            }
            const Vector2 a{point.x, point.z};
            const Vector2 ab = -a;
            const float t = std::clamp(glm::dot(Vector2{x, z} - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            if (glm::length(Vector2{x, z} - (a + ab * t)) < std::max(halfX, halfZ) * 0.8f) {
                return true;
            }
        }
        return false;
    };
    // Tree lines and rocks in the band just beyond the field.
    TiledFacets foliage(SceneryTile);
    TiledFacets trunks(SceneryTile);
    TiledFacets rocks(SceneryTile);
    Scatter scatter(_seed);
    const float spacing = 6.0f;
    for (float z = -halfZ - 48.0f; z <= halfZ + 48.0f; z += spacing) {
        for (float x = -halfX - 48.0f; x <= halfX + 48.0f; x += spacing) {
            const float px = x + scatter.Range(-2.5f, 2.5f);
            const float pz = z + scatter.Range(-2.5f, 2.5f);
            const float size = scatter.Range(0.75f, 1.5f);
            const float pick = scatter.Next();
            const float d = outside(px, pz);
            if (d < 4.0f || InSightLane(px, pz)) {
                continue;
            }
            const float groves = PerlinNoise::Sample(px * 0.045f + noiseShift, pz * 0.045f);
            const Vector3 base{px, height(px, pz) - 0.2f, pz};
            if (groves > 0.45f && pick < 0.85f) {
                const int sides = 6;
                const float trunkRadius = 0.25f * size;
                const float trunkHeight = 1.6f * size;
                for (int s = 0; s < sides; ++s) {
                    float a0 = 6.2831853f * static_cast<float>(s) / sides;
                    float a1 = 6.2831853f * static_cast<float>(s + 1) / sides;
                    Vector3 r0{std::cos(a0), 0.0f, std::sin(a0)};
                    Vector3 r1{std::cos(a1), 0.0f, std::sin(a1)};
                    trunks.At(px, pz).Quad(base + r0 * trunkRadius, base + r1 * trunkRadius,
                                           base + r1 * trunkRadius + Vector3{0.0f, trunkHeight, 0.0f},
                                           base + r0 * trunkRadius + Vector3{0.0f, trunkHeight, 0.0f},
                                           r0 + r1);
                    for (int tier = 0; tier < 2; ++tier) {
                        const float radius = (tier == 0 ? 1.9f : 1.35f) * size;
                        const Vector3 bottom = base + Vector3{0.0f, trunkHeight * (0.8f + tier * 0.9f), 0.0f};
                        const Vector3 top = bottom + Vector3{0.0f, (tier == 0 ? 3.0f : 2.6f) * size, 0.0f};
                        foliage.At(px, pz).Triangle(bottom + r0 * radius, bottom + r1 * radius, top,
                                                    (r0 + r1) + Vector3{0.0f, 0.6f, 0.0f});
                    }
                }
            } else if (pick > 0.93f && d < 30.0f) {
                // A boulder: a squashed, jittered octahedron.
                const float radius = scatter.Range(0.6f, 2.2f);
                Vector3 points[6] = {{1, 0, 0},     {-1, 0, 0}, {0, 0.7f, 0},
                                     {0, -0.3f, 0}, {0, 0, 1},  {0, 0, -1}};
                for (Vector3& p : points) {
                    p = base + p * radius * scatter.Range(0.75f, 1.25f);
                }
                const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                                         {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
                const Vector3 centre = base + Vector3{0.0f, radius * 0.2f, 0.0f};
                for (const auto& face : faces) {
                    const Vector3& a = points[face[0]];
                    const Vector3& b = points[face[1]];
                    const Vector3& c = points[face[2]];
                    rocks.At(px, pz).Triangle(a, b, c, (a + b + c) / 3.0f - centre);
                }
            }
        }
    }

    GameObject& object = GetGameObject();
    std::size_t used = 0;
    for (int k = 0; k < HillTones; ++k) {
        const float tone = 0.92f + 0.025f * static_cast<float>(k);
        const Vector4 colour{glm::clamp(Vector3{_colour} * tone * Vector3{1.02f, 0.97f, 0.92f}, 0.0f, 1.0f),
                             _colour.w};
        for (auto& [tile, mesh] : hillShades[k].Tiles()) {
            if (!mesh.Empty()) {
                PlaceRenderer(object, _sceneryRenderers, used, mesh.Build(), "Ground", colour,
                              Casts::Nothing);
            }
        }
    }
    for (const auto& [tiles, material, colour] :
         {std::tuple{&foliage, "Foliage", FoliageColour}, std::tuple{&trunks, "Bark", TrunkColour},
          std::tuple{&rocks, "Rock", RockColour}}) {
        for (auto& [tile, mesh] : tiles->Tiles()) {
            if (!mesh.Empty()) {
                PlaceRenderer(object, _sceneryRenderers, used, mesh.Build(), material, colour,
                              Casts::Shadows);
            }
        }
    }
    RetireRenderers(_sceneryRenderers, used);
}

void Terrain::SetViewpoints(const std::vector<Vector3>& points) {
    Build();
    _viewpoints.clear();
    for (const Vector3& point : points) {
        _viewpoints.push_back(GetTransform().InverseTransformPoint(point));
    }
    if (_scenery) {
        BuildScenery();
    }
}

}  // namespace Engine
