// The Fight state of the strike controller: the level is settled by the power
// share, not simulated. The winner, the victims and each death's moment are
// chosen when the state begins; the units' shooting only shows it.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "flow/LevelResultService.h"
#include "framework/TweenLifetimeExtensions.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "strike/MovementControll.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {

namespace {

// The living units of `units` in a random order (one key per unit, ascending).
std::vector<MilitantUnit*> Shuffled(const UnitSequence& units) {
    std::vector<std::pair<float, MilitantUnit*>> keyed;
    units.ForEach([&keyed](MilitantUnit& unit) { keyed.emplace_back(Engine::Random::Shared().Value(), &unit); });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MilitantUnit*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed) {
        ordered.push_back(entry.second);
    }
    return ordered;
}

}  // namespace

float MovementControll::FightDuration(int losers) {
    return 0.5f + 3.5f * std::min(static_cast<float>(losers) / 5.0f, 1.0f);
}

void MovementControll::FightState(Transitor&, Engine::CompositeDisposable& composite) {
    // The routine ends with the state, even before its first frame.
    composite.Add(Engine::StartRoutine(*this, FightRoutine(composite)).ToSubscription());
}

Engine::Routine MovementControll::FightRoutine(Engine::CompositeDisposable& composite) {
    co_await Engine::NextFrame{};
    bool playerWins = _balanceService->IsPlayerMorePowerful();
    _levelResult->IsComplete = playerWins;
    Level& level = *_levelBuilder->CurrentLevel();
    UnitSequence loseUnits = (playerWins ? level.EnemyLevelUnits() : level.PlayerLevelUnits()).GetAliveUnits();
    UnitSequence winUnits = (playerWins ? level.PlayerLevelUnits() : level.EnemyLevelUnits()).GetAliveUnits();

    float duration = FightDuration(loseUnits.Count());
    loseUnits.ForEach([&](MilitantUnit& unit) { unit.Fighter().StartFight(winUnits, duration); });
    winUnits.ForEach([&](MilitantUnit& unit) { unit.Fighter().StartFight(loseUnits, duration); });
    int64_t availablePower = _balanceService->GetMaxPowerLeft();
    int64_t powerSum = 0;

    Engine::Sequence sequence = Engine::Tweens::Sequence();
    std::vector<MilitantUnit*> losers = Shuffled(loseUnits);
    for (size_t i = 0; i < losers.size(); ++i) {
        // One loser dies at exactly the end of the fight, the rest before it.
        float time = i == 0 ? duration : duration * Engine::Random::Shared().Value();
        ScheduleDeath(sequence, time, *losers[i]);
    }
    // The winners lose strictly less power than the losers had.
    for (MilitantUnit* unit : Shuffled(winUnits)) {
        int64_t power = unit->Config().Power();
        if (powerSum + power < availablePower) {
            powerSum += power;
            ScheduleDeath(sequence, duration * Engine::Random::Shared().Value(), *unit);
        }
    }
    sequence.InsertCallback(duration + 1.0f, [this] {
        _balanceService->FinishObserve();
        InvokeFinished();
    });
    Gantry::TweenLifetimeExtensions::AddTo(sequence, composite, false);
    UpdateUnitsTarget();
}

void MovementControll::ScheduleDeath(Engine::Sequence& sequence, float time, MilitantUnit& unit) {
    sequence.InsertCallback(time, [this, target = Engine::Ref<MilitantUnit>(unit)] {
        if (target) {
            target->LiveStatus().Dead();
        }
        UpdateUnitsTarget();
    });
}

void MovementControll::UpdateUnitsTarget() {
    Level* level = _levelBuilder->CurrentLevel();
    if (level == nullptr) {
        return;
    }
    auto retarget = [](MilitantUnit& unit) { unit.Fighter().UpdateTarget(); };
    // Losers first, then winners, as at the start.
    bool playerWins = _levelResult->IsComplete;
    (playerWins ? level->EnemyLevelUnits() : level->PlayerLevelUnits()).GetAliveUnits().ForEach(retarget);
    (playerWins ? level->PlayerLevelUnits() : level->EnemyLevelUnits()).GetAliveUnits().ForEach(retarget);
}

}  // namespace Volley
