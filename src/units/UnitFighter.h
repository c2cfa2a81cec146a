#pragma once
// A unit's share of the fight: whether it fights, whom it shoots at and for
// how long it shoots. The fight phase starts it and asks for new targets; it
// decides neither who wins nor when anyone dies.
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Ref.h"
#include "units/UnitSequence.h"

namespace Volley {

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
    void UpdateTarget();
    // A uniformly random living enemy, drawn afresh at every call; empty when
    // none lives.
    MilitantUnit* GetTargetUnit() const;

private:
    Engine::ReactiveProperty<bool> _isFighting{false};
    UnitSequence _enemyUnits;
};

}  // namespace Volley
