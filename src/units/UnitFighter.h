#pragma once
// A unit's share of the fight: whether it fights, whom it shoots at and for
// how long it shoots. The fight phase starts it and asks for new targets; it
// decides neither who wins nor when anyone dies.
#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Ref.h"
#include "units/UnitSequence.h"

namespace Engine {
class Random;
}

namespace Volley {

class LivingUnits;
class MilitantUnit;

class UnitFighter final {
public:
    UnitFighter() = default;
    UnitFighter(const UnitFighter&) = delete;
    UnitFighter& operator=(const UnitFighter&) = delete;

    // Turns true with StartFight and never back.
    const Engine::IReadOnlyReactiveProperty<bool>& IsFighting() const { return _isFighting; }
    // The current target; empty for no unit. It keeps the last chosen unit,
    // dead or not, until the next UpdateTarget.
    Engine::ReactiveProperty<Engine::Ref<MilitantUnit>> Target;
    // Seconds of shooting; set by StartFight.
    float FightDuration = 0.0f;

    // `enemyUnits` is a live view (the other army's living units).
    void StartFight(UnitSequence enemyUnits, float fightDuration);
    // The same with the enemies as an array shared by one army's fighters:
    // each target is then drawn by index, whatever the army's size.
    void StartFight(std::shared_ptr<LivingUnits> enemyUnits, float fightDuration);
    void UpdateTarget();
    void UpdateTarget(Engine::Random& random);
    // A uniformly random living enemy, drawn afresh at every call from the
    // game's random source (or `random`); empty when none lives.
    MilitantUnit* GetTargetUnit() const;
    MilitantUnit* GetTargetUnit(Engine::Random& random) const;

private:
    Engine::ReactiveProperty<bool> _isFighting{false};
    UnitSequence _enemyUnits;
    std::shared_ptr<LivingUnits> _livingEnemies;
};

}  // namespace Volley
