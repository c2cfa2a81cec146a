#include "units/UnitFighter.h"

#include "engine/core/Random.h"
#include "units/MilitantUnit.h"

namespace Volley {

void UnitFighter::StartFight(UnitSequence enemyUnits, float fightDuration) {
    _enemyUnits = enemyUnits;
    FightDuration = fightDuration;
    _isFighting.SetValue(true);
}

void UnitFighter::UpdateTarget() { Target.SetValue(Engine::Ref<MilitantUnit>(GetTargetUnit())); }

MilitantUnit* UnitFighter::GetTargetUnit() const {
    // One key per living unit, the smallest wins; a later equal key does not
    // replace an earlier one, as a stable sort by key would keep it first.
    MilitantUnit* best = nullptr;
    float bestKey = 0.0f;
    _enemyUnits.ForEach([&](MilitantUnit& unit) {
        if (unit.IsDead().Value()) {
            return;
        }
        float key = Engine::Random::Shared().Value();
        if (best == nullptr || key < bestKey) {
            best = &unit;
            bestKey = key;
        }
    });
    return best;
}

}  // namespace Volley
