#include "units/UnitsWaypoint.h"

#include <algorithm>

namespace Volley {

namespace {
constexpr float MinWaitDuration = 0.01f;
}

void UnitsWaypoint::SetWaitDuration(float seconds) {
    _waitDuration = std::max(seconds, MinWaitDuration);
}

std::vector<Waypoint> UnitsWaypoint::EvaluatePoints(int amount) const {
    return _formation ? _formation->EvaluatePoints(amount) : std::vector<Waypoint>{};
}

}  // namespace Volley
