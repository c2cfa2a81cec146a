/*
 * Samples a height function onto a regular grid at construction, then answers height, water and
 * draping queries for it. Evaluate computes the shape itself; the constructor stores its value at
 * each vertex and, if a valley holds water, marks the wet cells. HeightAt interpolates the stored
 * triangles instead of calling Evaluate, so it can differ from Evaluate between vertices. Drape
 * cuts a polygon against the same triangles and takes its heights from HeightAt. HeightAt and
 * CellTriangles must therefore split a cell along the same diagonal.
 */
#include "engine/terrain/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/PerlinNoise.h"

namespace Engine {
namespace {

// The smooth bump: 1 at u = 0, 0 with a flat tangent at u = 1 and beyond.
float Bump(float u) {
    // Without this cut-off the formula would rise again past the rim: u = 2 would give 9.
    if (u >= 1.0f) {
        return 0.0f;
    }
    float v = 1.0f - u * u;
    return v * v;
}

float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    float length2 = glm::dot(ab, ab);
    // Clamping t makes points beyond an end measure to that end; a segment of no length counts as
    // the point a.
    float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// A single point gives a round shape instead of a line. An empty list would give INFINITY, but
// both callers skip valleys without points.
float LineDistance(const Vector2& p, const std::vector<Vector2>& points) {
    if (points.size() == 1) {
        return glm::length(p - points.front());
    }
    float best = INFINITY;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        best = std::min(best, SegmentDistance(p, points[k], points[k + 1]));
    }
    return best;
}

// Keeps the part of convex polygon `points` on the inner side of the line
// a-b, where `side` (+1 or -1) is the sign of cross(b - a, p - a) inside.
void ClipToEdge(const std::vector<Vector2>& points, const Vector2& a, const Vector2& b, float side,
                std::vector<Vector2>& kept) {
    // Cleared before `points` is read, so the two must be different vectors.
    kept.clear();
    auto inside = [&](const Vector2& p) {
        const Vector2 ab = b - a;
        const Vector2 ap = p - a;
        return side * (ab.x * ap.y - ab.y * ap.x);
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Vector2& p = points[k];
        const Vector2& q = points[(k + 1) % points.size()];
        const float dp = inside(p);
        const float dq = inside(q);
        if (dp >= 0.0f) {
            kept.push_back(p);
        }
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
            // The signed values grow in proportion to the distance from the line, so their ratio
            // places the crossing: dp = 3 and dq = -1 cut at 0.75 of the way from p to q.
            kept.push_back(p + (q - p) * (dp / (dp - dq)));
        }
    }
}

// Fraction of a valley's depth at which its water lies (below the banks).
constexpr float WaterDepthShare = 0.55f;
// Water reaches a little past where it meets the banks, under the ground there.
constexpr float WaterReach = 0.6f;

}  // namespace

Heightfield::Heightfield(Vector2 size, float cell, int seed, std::vector<TerrainFeature> features)
    : _size(size), _features(std::move(features)) {
    // A side of 50 with a wanted cell of 3 rounds 16.67 to 17 cells, each about 2.94 wide.
    _cellsX = std::clamp(static_cast<int>(std::lround(size.x / cell)), 1, MaxCells);
    _cellsZ = std::clamp(static_cast<int>(std::lround(size.y / cell)), 1, MaxCells);
    // The seed moves the noise pattern: a different seed, a different ground.
    unsigned hash = static_cast<unsigned>(seed) * 2654435761u;
    // Remainder and quotient of one hash give separate shifts for x and z. They must be set before
    // the loop below, as Evaluate reads them.
    _noiseOffset = {static_cast<float>(hash % 9973u) * 0.731f,
                    static_cast<float>((hash / 9973u) % 9967u) * 0.557f};
    _heights.resize(static_cast<std::size_t>((_cellsX + 1) * (_cellsZ + 1)));
    for (int j = 0; j <= _cellsZ; ++j) {
        for (int i = 0; i <= _cellsX; ++i) {
            float x = -_size.x * 0.5f + static_cast<float>(i) * CellSizeX();
            float z = -_size.y * 0.5f + static_cast<float>(j) * CellSizeZ();
            _heights[static_cast<std::size_t>(j * (_cellsX + 1) + i)] = Evaluate(x, z);
        }
    }
    const bool water = std::any_of(_features.begin(), _features.end(), [](const TerrainFeature& feature) {
        return feature.Kind == TerrainFeature::Shape::Valley && feature.Water;
    });
    if (water) {
        // This pass comes after the heights are filled, because Point and Vertex read them.
        _underWater.resize(static_cast<std::size_t>(_cellsX * _cellsZ));
        for (int j = 0; j < _cellsZ; ++j) {
            for (int i = 0; i < _cellsX; ++i) {
                Vector3 a = Point(i, j);
                Vector3 c = Point(i + 1, j + 1);
                float level = 0.0f;
                // A cell is wet when water reaches its centre and at least one corner lies below
                // the surface, so a bank cell with a single sunken corner counts as wet as a
                // whole.
                const bool wet = WaterAt((a.x + c.x) * 0.5f, (a.z + c.z) * 0.5f, level) &&
                                 std::min({Vertex(i, j), Vertex(i + 1, j), Vertex(i + 1, j + 1),
                                           Vertex(i, j + 1)}) < level;
                _underWater[static_cast<std::size_t>(j * _cellsX + i)] = wet ? 1 : 0;
            }
        }
    }
}

float Heightfield::Evaluate(float x, float z) const {
    const float nx = x + _noiseOffset.x;
    const float nz = z + _noiseOffset.y;
    float noise = (PerlinNoise::Sample(nx * 0.035f, nz * 0.035f) - 0.5f) * 1.2f +
                  (PerlinNoise::Sample(nx * 0.11f + 31.7f, nz * 0.11f - 12.3f) - 0.5f) * 0.35f;
    const Vector2 p{x, z};
    float shapes = 0.0f;
    float flatten = 0.0f;
    for (const TerrainFeature& feature : _features) {
        switch (feature.Kind) {
            case TerrainFeature::Shape::Hill:
                if (feature.Radius > 0.0f) {
                    shapes += feature.Height * Bump(glm::length(p - feature.At) / feature.Radius);
                }
                break;
            case TerrainFeature::Shape::Ridge:
                if (feature.Width > 0.0f) {
                    shapes += feature.Height *
                              Bump(SegmentDistance(p, feature.From, feature.To) / (feature.Width * 0.5f));
                }
                break;
            case TerrainFeature::Shape::Valley:
                if (feature.Width > 0.0f && !feature.Points.empty()) {
                    float profile = Bump(LineDistance(p, feature.Points) / (feature.Width * 0.5f));
                    shapes -= feature.Depth * profile;
                    // Overlapping valleys add their depths, but flatten takes the larger profile,
                    // which keeps the noise factor below within 0..1.
                    flatten = std::max(flatten, profile);
                }
                break;
        }
    }
    // Halfway down a valley's profile (0.5) with Depth 3, the noise is halved and the ground sinks
    // by 1.5.
    return noise * (1.0f - flatten) + shapes;
}

Vector3 Heightfield::Point(int i, int j) const {
    return {-_size.x * 0.5f + static_cast<float>(i) * CellSizeX(), Vertex(i, j),
            -_size.y * 0.5f + static_cast<float>(j) * CellSizeZ()};
}

bool Heightfield::Contains(float x, float z) const {
    return std::abs(x) <= _size.x * 0.5f && std::abs(z) <= _size.y * 0.5f;
}

float Heightfield::HeightAt(float x, float z) const {
    // A default-constructed field has no cells, and the cell sizes below would divide by zero.
    if (_heights.empty()) {
        return 0.0f;
    }
    // Points outside the rectangle take the height at the nearest edge.
    float fx = std::clamp((x + _size.x * 0.5f) / CellSizeX(), 0.0f, static_cast<float>(_cellsX));
    float fz = std::clamp((z + _size.y * 0.5f) / CellSizeZ(), 0.0f, static_cast<float>(_cellsZ));
    // On the far edge of 10 cells fx is 10, so this picks cell 9 with u = 1 instead of a cell past
    // the grid.
    int i = std::min(static_cast<int>(fx), _cellsX - 1);
    int j = std::min(static_cast<int>(fz), _cellsZ - 1);
    float u = fx - static_cast<float>(i);
    float v = fz - static_cast<float>(j);
    float h00 = Vertex(i, j);
    float h10 = Vertex(i + 1, j);
    float h11 = Vertex(i + 1, j + 1);
    float h01 = Vertex(i, j + 1);
    // The diagonal runs from (i, j) to (i + 1, j + 1).
    if (u >= v) {
        // With h00 = 0, h10 = 4, h11 = 8, u = 0.75 and v = 0.25 this gives 3 + 1 = 4. On the
        // diagonal both formulas reduce to h00 + (h11 - h00) * u, so the triangles meet without a
        // step.
        return h00 + (h10 - h00) * u + (h11 - h10) * v;
    }
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

// `level` is written only when the result is true.
bool Heightfield::WaterAt(float x, float z, float& level) const {
    const Vector2 p{x, z};
    bool found = false;
    for (const TerrainFeature& feature : _features) {
        if (feature.Kind != TerrainFeature::Shape::Valley || !feature.Water || feature.Width <= 0.0f ||
            feature.Points.empty()) {
            continue;
        }
        // At 0.6 of the half width the profile is (1 - 0.36)², about 0.41, so the valley alone has
        // sunk 0.41 of its depth while the water lies at 0.55: the sheet ends beneath the bank.
        if (LineDistance(p, feature.Points) / (feature.Width * 0.5f) < WaterReach) {
            float surface = -feature.Depth * WaterDepthShare;
            // Where watered valleys overlap, the highest surface wins.
            level = found ? std::max(level, surface) : surface;
            found = true;
        }
    }
    return found;
}

// Indices outside the grid are accepted and count as dry.
bool Heightfield::CellUnderWater(int i, int j) const {
    return !_underWater.empty() && i >= 0 && j >= 0 && i < _cellsX && j < _cellsZ &&
           _underWater[static_cast<std::size_t>(j * _cellsX + i)] != 0;
}

void Heightfield::Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out) const {
    DrapeScratch scratch;
    Drape(polygon, lift, out, scratch);
}

// The polygon may be scratch.Local, as Terrain passes it, but not Piece or Kept, which are
// overwritten for each triangle.
void Heightfield::Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out,
                        DrapeScratch& scratch) const {
    if (polygon.size() < 3 || _heights.empty()) {
        return;
    }
    // The y of these 2D points holds the local z.
    Vector2 low = polygon.front();
    Vector2 high = polygon.front();
    for (const Vector2& p : polygon) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    auto column = [&](float x) {
        return std::clamp(static_cast<int>(std::floor((x + _size.x * 0.5f) / CellSizeX())), 0, _cellsX - 1);
    };
    auto row = [&](float z) {
        return std::clamp(static_cast<int>(std::floor((z + _size.y * 0.5f) / CellSizeZ())), 0, _cellsZ - 1);
    };
    // The clamps in column and row would send a polygon wholly outside to the border cells, so it
    // is dropped before any are visited.
    if (high.x < -_size.x * 0.5f || low.x > _size.x * 0.5f || high.y < -_size.y * 0.5f ||
        low.y > _size.y * 0.5f) {
        return;
    }
    std::vector<Vector2>& piece = scratch.Piece;
    std::vector<Vector2>& kept = scratch.Kept;
    for (int j = row(low.y); j <= row(high.y); ++j) {
        for (int i = column(low.x); i <= column(high.x); ++i) {
            if (CellUnderWater(i, j)) {
                continue;
            }
            const Vector3 corners[4] = {Point(i, j), Point(i + 1, j), Point(i + 1, j + 1), Point(i, j + 1)};
            for (const auto& triangle : CellTriangles) {
                Vector2 t[3];
                for (int k = 0; k < 3; ++k) {
                    t[k] = {corners[triangle[k]].x, corners[triangle[k]].z};
                }
                // Comparing bounding boxes first spares the clipping for triangles the polygon
                // cannot touch.
                const Vector2 triangleLow = glm::min(t[0], glm::min(t[1], t[2]));
                const Vector2 triangleHigh = glm::max(t[0], glm::max(t[1], t[2]));
                if (triangleHigh.x < low.x || triangleLow.x > high.x || triangleHigh.y < low.y ||
                    triangleLow.y > high.y) {
                    continue;
                }
                const float winding =
                    (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
                // Taking the inner side from the triangle's own winding lets the three cuts work
                // whichever way its corners run.
                const float side = winding >= 0.0f ? 1.0f : -1.0f;
                // Each triangle starts again from the whole polygon, since the cuts consume the
                // piece.
                piece.assign(polygon.begin(), polygon.end());
                for (int k = 0; k < 3 && piece.size() >= 3; ++k) {
                    ClipToEdge(piece, t[k], t[(k + 1) % 3], side, kept);
                    // The result of one cut becomes the input of the next; fewer than three points
                    // means nothing is left inside.
                    std::swap(piece, kept);
                }
                if (piece.size() < 3) {
                    continue;
                }
                // The cut piece lies in the triangle's plane: its height at
                // each point is the ground's there.
                auto lifted = [&](const Vector2& p) { return Vector3{p.x, HeightAt(p.x, p.y) + lift, p.y}; };
                const Vector3 first = lifted(piece[0]);
                // A convex piece stays convex when cut by lines, so a fan from its first point
                // covers it: 5 points give 3 triangles.
                for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
                    Vector3 b = lifted(piece[k]);
                    Vector3 c = lifted(piece[k + 1]);
                    Vector3 normal = glm::cross(c - first, b - first);
                    // Drops slivers, such as those left where the polygon only touches a
                    // triangle's edge.
                    if (glm::dot(normal, normal) < 1e-12f) {
                        continue;
                    }
                    // The piece keeps the winding of the caller's polygon, so a triangle that
                    // would face down has two corners swapped.
                    if (normal.y < 0.0f) {
                        std::swap(b, c);
                    }
                    // Only appended, never cleared: Terrain notes the old size of `out` and shifts
                    // just the points added after it.
                    out.insert(out.end(), {first, b, c});
                }
            }
        }
    }
}

}  // namespace Engine
