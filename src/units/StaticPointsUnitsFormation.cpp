#include "units/StaticPointsUnitsFormation.h"

#include "engine/core/Assert.h"
#include "engine/scene/Transform.h"

namespace Volley {

std::vector<Waypoint> StaticPointsUnitsFormation::EvaluatePoints(int amount) const {
    std::vector<Waypoint> slots;
    if (amount <= 0) {
        return slots;
    }
    VOLLEY_ASSERT(!_points.empty(),
                  "a fixed-points formation needs at least one point: author \"_points\" on its waypoint");
    slots.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        const Engine::Transform& point = *_points[static_cast<std::size_t>(i) % _points.size()];
        slots.emplace_back(point.Position(), point.Rotation());
    }
    return slots;
}

}  // namespace Volley
