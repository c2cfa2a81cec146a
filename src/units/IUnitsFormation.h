#pragma once
#include <vector>

#include "units/Waypoint.h"

namespace Volley {

// Turns one stop of a squad's route into slots, in world space: exactly
// `amount` of them, slot i for the i-th living unit.
class IUnitsFormation {
public:
    virtual ~IUnitsFormation() = default;
    std::vector<Waypoint> EvaluatePoints(int amount) const {
        std::vector<Waypoint> slots;
        EvaluatePoints(amount, slots);
        return slots;
    }
    // The same slots into `slots` (replacing what it held), so a squad that
    // walks on every few seconds reuses one list.
    virtual void EvaluatePoints(int amount, std::vector<Waypoint>& slots) const = 0;
};

}  // namespace Volley
