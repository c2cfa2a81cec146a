#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// One shape of a terrain, in the terrain's local x-z plane (metres):
// a round hill, a ridge along a segment, or a valley along a line of points,
// which may hold water (not walkable) along its floor.
struct TerrainFeature {
    enum class Shape { Hill, Ridge, Valley };

    Shape Kind = Shape::Hill;
    // Hill: centre and radius.
    Vector2 At{0.0f};
    float Radius = 0.0f;
    // Ridge: the crest runs from `From` to `To`.
    Vector2 From{0.0f};
    Vector2 To{0.0f};
    // Ridge and valley: the full width across.
    float Width = 0.0f;
    // Hill and ridge: height of the top above the surrounding ground.
    float Height = 0.0f;
    // Valley: its floor line (at least two points), depth and water.
    std::vector<Vector2> Points;
    float Depth = 0.0f;
    bool Water = false;
};

}  // namespace Engine
