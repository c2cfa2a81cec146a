#pragma once
// MeshShape: which procedural mesh a renderer draws, with its parameters.
// The shapes beyond the six fixed primitives fit the unit cube (-0.5..0.5 on
// every axis) so that a part's scale is its size in metres:
//   cone     a pointed cone, apex up, `Segments` sides (4 gives a pyramid);
//   frustum  a truncated cone or pyramid, apex side up, its top `Top` times
//            the bottom's width, `Segments` sides (4 gives a tapered box);
//   wedge    a gable roof: a triangular prism, ridge along z at the top;
//   ramp     a right-angled prism rising towards +z (a slope, a glacis).
// Round shapes are measured across their flats, so a 4-sided frustum with
// Top 1 is exactly the unit cube.
#include <compare>

namespace Engine {

struct MeshShape {
    enum class Kind { Box, Sphere, Cylinder, Capsule, Plane, Quad, Cone, Frustum, Wedge, Ramp };

    Kind Shape = Kind::Box;
    int Segments = 12;
    float Top = 0.5f;

    static constexpr int MinSegments = 3;
    static constexpr int MaxSegments = 32;

    auto operator<=>(const MeshShape&) const = default;
};

}  // namespace Engine
