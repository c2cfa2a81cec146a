#include "units/UnitFighter.h"

#include <utility>

#include "engine/core/Random.h"
#include "units/LivingUnits.h"
#include "units/MilitantUnit.h"

namespace Volley {

void UnitFighter::StartFight(UnitSequence enemyUnits, float fightDuration) {
    _enemyUnits = enemyUnits;
    _livingEnemies.reset();
    FightDuration = fightDuration;
    _isFighting.SetValue(true);
}

void UnitFighter::StartFight(std::shared_ptr<LivingUnits> enemyUnits, float fightDuration) {
    _enemyUnits = {};
    _livingEnemies = std::move(enemyUnits);
    FightDuration = fightDuration;
    _isFighting.SetValue(true);
}

void UnitFighter::UpdateTarget() {
    UpdateTarget(Engine::Random::Shared());
}

void UnitFighter::UpdateTarget(Engine::Random& random) {
    Target.SetValue(Engine::Ref<MilitantUnit>(GetTargetUnit(random)));
}

MilitantUnit* UnitFighter::GetTargetUnit() const {
    return GetTargetUnit(Engine::Random::Shared());
}

MilitantUnit* UnitFighter::GetTargetUnit(Engine::Random& random) const {
    if (_livingEnemies) {
        return _livingEnemies->Pick(random);
    }
    // One key per living unit, the smallest wins; a later equal key does not
    // replace an earlier one, as a stable sort by key would keep it first.
    MilitantUnit* best = nullptr;
    float bestKey = 0.0f;
    _enemyUnits.ForEach([&](MilitantUnit& unit) {
        if (unit.IsDead().Value()) {
            return;
        }
        float key = random.Value();
        if (best == nullptr || key < bestKey) {
            best = &unit;
            bestKey = key;
        }
    });
    return best;
}

}  // namespace Volley
