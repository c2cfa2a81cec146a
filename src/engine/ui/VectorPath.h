#pragma once
// VectorPath: a filled polygon in the unit square of an image's rectangle
// (0, 0 bottom left, 1, 1 top right), triangulated once when it is made and
// drawn at whatever size the rectangle has, so it stays sharp when scaled.
// Concave outlines are fine (a star, a shield with a notch); the outline must
// not cross itself. Immutable; shared by the sprites that name it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class VectorPath {
public:
    // The outline's corners in order, either winding. Fails with a reason
    // (fewer than 3 corners, a corner outside the unit square, no area, or
    // an outline that crosses itself) by returning null and setting `error`.
    static std::shared_ptr<const VectorPath> Make(std::vector<Vector2> points, std::string& error);

    // Counter-clockwise (y up), whatever order the author gave.
    const std::vector<Vector2>& Points() const { return _points; }
    // Corner indices, three per triangle, counter-clockwise.
    const std::vector<uint32_t>& Triangles() const { return _triangles; }

private:
    VectorPath(std::vector<Vector2> points, std::vector<uint32_t> triangles)
        : _points(std::move(points)), _triangles(std::move(triangles)) {}

    std::vector<Vector2> _points;
    std::vector<uint32_t> _triangles;
};

}  // namespace Engine
