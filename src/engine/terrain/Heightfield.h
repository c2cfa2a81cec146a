#pragma once
// Heightfield: the ground height of a terrain, as a function of the local x
// and z (metres), and the grid of triangles that approximates it over the
// terrain's rectangle. Everything here is pure arithmetic over the shape's
// settings, so the same settings give the same ground on every machine.
//
// Height = gentle noise + hills + ridges - valleys. Hills and ridges rise
// with a smooth bump profile (1 - u²)², u being the distance from the centre
// or crest over the radius or half width; valleys sink with the same profile
// and flatten the noise towards their floor, so water lies level.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/terrain/TerrainFeature.h"

namespace Engine {

class Heightfield {
public:
    static constexpr int MaxCells = 200;

    Heightfield() = default;
    // `size` across x and z, centred on the origin; `cell` the wanted grid
    // spacing (the grid fits a whole number of cells into each side, at most
    // MaxCells: a larger field gets wider cells, so its cost stays bounded).
    Heightfield(Vector2 size, float cell, int seed, std::vector<TerrainFeature> features);

    const Vector2& Size() const { return _size; }
    int CellsX() const { return _cellsX; }
    int CellsZ() const { return _cellsZ; }
    float CellSizeX() const { return _size.x / static_cast<float>(_cellsX); }
    float CellSizeZ() const { return _size.y / static_cast<float>(_cellsZ); }
    const std::vector<TerrainFeature>& Features() const { return _features; }

    // The shape's height anywhere, inside the rectangle or beyond it.
    float Evaluate(float x, float z) const;
    // The grid's vertex (i, j), 0..CellsX by 0..CellsZ, in local space.
    Vector3 Point(int i, int j) const;
    // The height of the grid's triangles at (x, z), clamped into the rectangle;
    // what a body resting on the ground's collider stands on.
    float HeightAt(float x, float z) const;
    bool Contains(float x, float z) const;

    // The water surface over (x, z), when a valley with water covers it.
    bool WaterAt(float x, float z, float& level) const;
    // Cell (i, j) lies under water (its lowest corner is below the surface).
    bool CellUnderWater(int i, int j) const;

    // Triangles of cell (i, j): corners as indices into 0..3 of
    // (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1), split along the diagonal
    // from the first to the third corner.
    static constexpr int CellTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};

    // The grid's triangles under a convex polygon of local (x, z) points (in
    // either winding), cut to the polygon and lifted `lift` metres: a mark
    // that lies on the ground the way the ground lies, with no corner in the
    // air and none buried. What falls beyond the rectangle or on cells under
    // water is left out. Appends three points per triangle to `out`, wound
    // like the ground's own triangles (front facing up).
    void Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out) const;
    // Working storage for Drape, kept by a caller that drapes in play so
    // that cutting allocates nothing once it has held as much.
    struct DrapeScratch {
        std::vector<Vector2> Local;
        std::vector<Vector2> Piece;
        std::vector<Vector2> Kept;
    };
    void Drape(const std::vector<Vector2>& polygon, float lift, std::vector<Vector3>& out,
               DrapeScratch& scratch) const;

private:
    float Vertex(int i, int j) const { return _heights[static_cast<std::size_t>(j * (_cellsX + 1) + i)]; }

    Vector2 _size{0.0f};
    int _cellsX = 0;
    int _cellsZ = 0;
    Vector2 _noiseOffset{0.0f};
    std::vector<TerrainFeature> _features;
    std::vector<float> _heights;
    // Per cell, row by row: 1 where the cell lies under water. Worked out
    // once, as the ground's colours, its walkable triangles and every mark
    // laid on it ask again and again. Empty when no valley holds water.
    std::vector<uint8_t> _underWater;
};

}  // namespace Engine
