#pragma once
// The living units of a live view, copied into an array so that a random one
// is drawn by index in constant time. The copy is made by Rebuild (the fight
// makes it once per batch of deaths); a unit that died since is never drawn.
// Once the source was destroyed (its level went) the copy reads empty and
// nothing is drawn, so a copy kept past its level holds no freed unit.
#include <span>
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
    // As at the last rebuild (some may have died since); empty once the
    // source was destroyed.
    std::span<MilitantUnit* const> Units() const {
        return _source.IsAlive() ? std::span<MilitantUnit* const>(_units) : std::span<MilitantUnit* const>();
    }
    // False once the source was destroyed.
    bool IsLive() const { return _source.IsAlive(); }
    // A uniformly random living unit, or none when none lives: one draw from
    // `random`, and a rebuild when the draw hits a unit that died since.
    MilitantUnit* Pick(Engine::Random& random);

private:
    UnitSequence _source;
    std::vector<MilitantUnit*> _units;
};

}  // namespace Volley
