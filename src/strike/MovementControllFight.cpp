// The Fight state of the strike controller: the level is settled by the power
// share, not simulated. The winner, the victims and each death's moment are
// chosen when the state begins; the units' shooting only shows it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/TweenLifetimeExtensions.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "progress/LevelResultService.h"
#include "strike/MovementControll.h"
#include "units/LivingUnits.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {

// Every death makes every living unit of both armies draw a new target. The
// deaths of one frame are answered once, at the end of the frame, from arrays
// of each army's living units rebuilt for it: a draw by index per unit, where
// a scan of every enemy per unit would cost the square of the army's size.
//
// The targets come from a copy of the game's random source taken at the last
// death of the frame, while the source itself moves on at once by as many
// draws as one random key per living enemy and per living unit take: what is
// drawn after the fight (the next levels) is the same as with keyed scans.
struct MovementControll::FightTargets {
    std::shared_ptr<LivingUnits> Losers;
    std::shared_ptr<LivingUnits> Winners;
    std::uint64_t LivingLosers = 0;
    std::uint64_t LivingWinners = 0;
    Engine::Random Draws;
    bool Pending = false;
};

namespace {

// The living units of `units` in a random order (one key per unit, ascending).
std::vector<MilitantUnit*> Shuffled(const UnitSequence& units) {
    std::vector<std::pair<float, MilitantUnit*>> keyed;
    units.ForEach(
        [&keyed](MilitantUnit& unit) { keyed.emplace_back(Engine::Random::Shared().Value(), &unit); });
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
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
    UnitSequence loseUnits =
        (playerWins ? level.EnemyLevelUnits() : level.PlayerLevelUnits()).GetAliveUnits();
    UnitSequence winUnits = (playerWins ? level.PlayerLevelUnits() : level.EnemyLevelUnits()).GetAliveUnits();

    auto targets = std::make_shared<FightTargets>();
    targets->Losers = std::make_shared<LivingUnits>(loseUnits);
    targets->Winners = std::make_shared<LivingUnits>(winUnits);
    targets->Losers->Rebuild();
    targets->Winners->Rebuild();
    _fightTargets = targets;
    // The living are counted as they die, whatever kills them.
    targets->LivingLosers = targets->Losers->Units().size();
    targets->LivingWinners = targets->Winners->Units().size();
    for (bool losers : {true, false}) {
        for (MilitantUnit* unit : (losers ? targets->Losers : targets->Winners)->Units()) {
            unit->IsDead()
                .Subscribe([targets, losers](bool dead) {
                    if (dead) {
                        --(losers ? targets->LivingLosers : targets->LivingWinners);
                    }
                })
                .AddTo(composite);
        }
    }

    float duration = FightDuration(loseUnits.Count());
    loseUnits.ForEach([&](MilitantUnit& unit) { unit.Fighter().StartFight(targets->Winners, duration); });
    winUnits.ForEach([&](MilitantUnit& unit) { unit.Fighter().StartFight(targets->Losers, duration); });
    int64_t availablePower = _balanceService->GetMaxPowerLeft();
    int64_t powerSum = 0;

    Engine::Sequence sequence = Engine::Tweens::Sequence(*this);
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
        // Every death has happened: the arrays of this level's units are let
        // go before the game flow can replace the level.
        _fightTargets.reset();
        _balanceService->FinishObserve();
        InvokeFinished();
    });
    Gantry::TweenLifetimeExtensions::AddTo(sequence, composite, false);
    GetContext()
        .Get<Engine::FrameStreams>()
        .EndOfFrame()
        .Subscribe([this, targets](const int64_t&) {
            if (targets->Pending && _fightTargets == targets) {
                RetargetAll();
            }
        })
        .AddTo(composite);
    UpdateUnitsTarget();
    RetargetAll();
}

bool MovementControll::VisitLivingFightUnits(const std::function<void(MilitantUnit&)>& visit) const {
    // A fight cut short keeps its arrays until the next one; once its level
    // went they are of no use.
    if (!_fightTargets || !_fightTargets->Losers->IsLive() || !_fightTargets->Winners->IsLive()) {
        return false;
    }
    // The arrays hold every unit that lived at the last batch of deaths; no
    // unit joins a fight, so those alive now are among them.
    for (const auto* army : {_fightTargets->Losers.get(), _fightTargets->Winners.get()}) {
        for (MilitantUnit* unit : army->Units()) {
            if (!unit->IsDead().Value()) {
                visit(*unit);
            }
        }
    }
    return true;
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
    if (_levelBuilder->CurrentLevel() == nullptr || !_fightTargets) {
        return;
    }
    FightTargets& targets = *_fightTargets;
    targets.Draws = Engine::Random::Shared();
    Engine::Random::Shared().Advance(2 * targets.LivingLosers * targets.LivingWinners);
    targets.Pending = true;
}

void MovementControll::RetargetAll() {
    FightTargets& targets = *_fightTargets;
    targets.Pending = false;
    if (_levelBuilder->CurrentLevel() == nullptr) {
        return;
    }
    targets.Losers->Rebuild();
    targets.Winners->Rebuild();
    // Losers first, then winners, as at the start.
    for (MilitantUnit* unit : targets.Losers->Units()) {
        unit->Fighter().UpdateTarget(targets.Draws);
    }
    for (MilitantUnit* unit : targets.Winners->Units()) {
        unit->Fighter().UpdateTarget(targets.Draws);
    }
}

}  // namespace Volley
