/*
 * Draws random units by index from a cached array and pays for a new walk over the source only
 * when a draw lands on a dead unit.
 */
#include "units/LivingUnits.h"

#include "engine/core/Random.h"
#include "units/MilitantUnit.h"

namespace Volley {

void LivingUnits::Rebuild() {
    _units.clear();
    _source.ForEach([this](MilitantUnit& unit) {
        if (!unit.IsDead().Value()) {
            _units.push_back(&unit);
        }
    });
}

MilitantUnit* LivingUnits::Pick(Engine::Random& random) {
    if (!_source.IsAlive()) {
        _units.clear();
        return nullptr;
    }
    auto draw = [this, &random] {
        return _units.empty()
                   ? nullptr
                   : _units[static_cast<std::size_t>(random.Range(0, static_cast<int>(_units.size())))];
    };
    MilitantUnit* unit = draw();
    if (unit == nullptr || !unit->IsDead().Value()) {
        return unit;
    }
    // Drawing again from the fresh copy keeps the choice uniform over the living.
    Rebuild();
    // The fresh copy holds no dead unit, so this draw needs no check; with nobody left it yields
    // nullptr.
    return draw();
}

}  // namespace Volley
