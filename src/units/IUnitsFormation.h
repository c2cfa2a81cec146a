#pragma once
#include <vector>

#include "units/Waypoint.h"

namespace Volley {

// Turns one stop of a squad's route into slots, in world space: exactly
// `amount` of them, slot i for the i-th living unit.
class IUnitsFormation {
public:
    virtual ~IUnitsFormation() = default;
    virtual std::vector<Waypoint> EvaluatePoints(int amount) const = 0;
};

}  // namespace Volley
