#pragma once
// The living units of a live view, copied into an array so that a random one
// is drawn by index in constant time. The copy is made by Rebuild (the fight
// makes it once per batch of deaths); a unit that died since is never drawn.
// Between two rebuilds the units of the source must live on, as for the view.
#include <vector>

#include "units/UnitSequence.h"

namespace Engine {
class Random;
}

namespace Volley {

class LivingUnits final {
public:
    LivingUnits() = default;
    explicit LivingUnits(UnitSequence source) : _source(source) {}

    // Copies the source's living units, in its order.
    void Rebuild();
    // As at the last rebuild (some may have died since).
    const std::vector<MilitantUnit*>& Units() const { return _units; }
    // A uniformly random living unit, or none when none lives: one draw from
    // `random`, and a rebuild when the draw hits a unit that died since.
    MilitantUnit* Pick(Engine::Random& random);

private:
    UnitSequence _source;
    std::vector<MilitantUnit*> _units;
};

}  // namespace Volley
