#pragma once
// How the military power of the current level is split between the two
// sides: PlayerToEnemyFactor is the player's share of both sides' power, 0 to
// 1, recomputed at most once per frame (at its end) while observing deaths.
// Powers are never cached: every read walks the current level's living units.
// Sums are 64-bit: a side of a few units of power 1e9 does not fit an int.
#include <cstdint>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "levels/LevelBuilder.h"
#include "units/UnitSequence.h"

namespace Volley {

class UnitsBalanceService final {
public:
    explicit UnitsBalanceService(LevelBuilder& level) : _level(level) {}
    UnitsBalanceService(const UnitsBalanceService&) = delete;
    UnitsBalanceService& operator=(const UnitsBalanceService&) = delete;

    Engine::ReactiveProperty<float> PlayerToEnemyFactor{0.0f};
    // The factor of a level whose turn begins, published by StartObserve once
    // PlayerToEnemyFactor holds it: a display shows it at once instead of
    // animating from the level before, whose figures no longer mean anything.
    Engine::Subject<float> LevelFactor;

    // A tie counts as the player being more powerful.
    bool IsPlayerMorePowerful() const { return PlayerToEnemyFactor.Value() >= 0.5f; }
    int64_t PowerDifference() const;
    int64_t EnemyPower() const;
    int64_t PlayerPower() const;
    // Living units, not power: a side of powerless living units is not dead.
    bool AllEnemiesDead() const;
    bool AllplayersDead() const;
    // The smaller of the two powers: what the winner may lose in the fight.
    int64_t GetMaxPowerLeft() const;
    static int64_t CalcualtePower(const UnitSequence& units);

    // Computes the factor of the current level at once (and publishes it on
    // LevelFactor), then recomputes it at the end of every frame in which a
    // unit that lives now dies. Earlier observations stay until FinishObserve.
    void StartObserve();
    void FinishObserve() { _composite.Clear(); }
    void UpdateFactor(Engine::Unit signal = {});

private:
    UnitSequence EnemyUnits() const;
    UnitSequence PlayerUnits() const;

    LevelBuilder& _level;
    Engine::CompositeDisposable _composite;
};

}  // namespace Volley
