/*
 * Turns a list of authored transforms into one slot per unit, reading their positions and
 * rotations afresh on each call.
 */
#include "units/StaticPointsUnitsFormation.h"

#include "engine/core/Assert.h"
#include "engine/scene/Transform.h"

namespace Volley {

void StaticPointsUnitsFormation::EvaluatePoints(int amount, std::vector<Waypoint>& slots) const {
    slots.clear();
    if (amount <= 0) {
        return;
    }
    VOLLEY_ASSERT(!_points.empty(),
                  "a fixed-points formation needs at least one point: author \"_points\" on its waypoint");
    slots.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        // The modulo wraps round: with 3 points, 5 units get points 0, 1, 2, 0, 1.
        const Engine::Transform& point = *_points[static_cast<std::size_t>(i) % _points.size()];
        slots.emplace_back(point.Position(), point.Rotation());
    }
}

}  // namespace Volley
