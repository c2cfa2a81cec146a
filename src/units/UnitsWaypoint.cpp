/*
 * Holds a stop's wait above a small minimum and leaves the slot layout to its formation.
 */
#include "units/UnitsWaypoint.h"

#include <algorithm>

namespace Volley {

namespace {
constexpr float MinWaitDuration = 0.01f;
}

void UnitsWaypoint::SetWaitDuration(float seconds) {
    // Zero or a negative value becomes 0.01.
    _waitDuration = std::max(seconds, MinWaitDuration);
}

std::vector<Waypoint> UnitsWaypoint::EvaluatePoints(int amount) const {
    std::vector<Waypoint> slots;
    EvaluatePoints(amount, slots);
    return slots;
}

void UnitsWaypoint::EvaluatePoints(int amount, std::vector<Waypoint>& slots) const {
    if (_formation) {
        _formation->EvaluatePoints(amount, slots);
    } else {
        // Callers reuse the list, so slots from an earlier stop would otherwise be handed out
        // again.
        slots.clear();
    }
}

}  // namespace Volley
