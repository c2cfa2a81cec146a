#pragma once
// Decides whether the missile is near enough to panic a unit, and where a
// panicking unit runs to. One shared instance, injected into every unit; it
// is asked every frame for every patrolling unit and allocates nothing.
#include "engine/core/Math.h"
#include "units/IPanicSource.h"

namespace Volley {

class MilitantUnit;
class UnitsPanicServiceConfig;

class UnitsPanicService final {
public:
    UnitsPanicService(const IPanicSource& missileService, const UnitsPanicServiceConfig& config)
        : _missileService(missileService), _config(config) {}

    // True when the missile flies within Radius of the unit (the radius
    // included) and the unit's kind may panic.
    bool IsUnitInPanic(const MilitantUnit& unit) const;
    // Roughly away from the missile, fanned out by a random angle, farther for
    // units that stood farther away; on the mesh when the mesh is near.
    Engine::Vector3 GetUnitPanicPoint(const MilitantUnit& unit) const;

private:
    const IPanicSource& _missileService;
    const UnitsPanicServiceConfig& _config;
};

}  // namespace Volley
