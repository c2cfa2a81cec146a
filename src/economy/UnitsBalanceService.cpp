/*
 * Sums the power of the current level's living units per side and derives the player's share from
 * it. StartObserve routes the death signals of both armies into one subject batched by frame, so
 * several deaths in a frame cause one UpdateFactor. The subscriptions collect in _composite until
 * FinishObserve clears them.
 */
#include "economy/UnitsBalanceService.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/rx/FrameStreams.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {

namespace {

UnitSequence AliveOf(const LevelUnits* army) {
    return army != nullptr ? army->GetAliveUnits() : UnitSequence{};
}

}  // namespace

// Without a current level the sequence is empty, so the side's power reads 0 and it counts as
// dead.
UnitSequence UnitsBalanceService::EnemyUnits() const {
    Level* level = _level.CurrentLevel();
    return level != nullptr ? AliveOf(&level->EnemyLevelUnits()) : UnitSequence{};
}

UnitSequence UnitsBalanceService::PlayerUnits() const {
    Level* level = _level.CurrentLevel();
    return level != nullptr ? AliveOf(&level->PlayerLevelUnits()) : UnitSequence{};
}

int64_t UnitsBalanceService::CalcualtePower(const UnitSequence& units) {
    int64_t power = 0;
    units.ForEach([&power](MilitantUnit& unit) { power += unit.Config().Power(); });
    return power;
}

int64_t UnitsBalanceService::EnemyPower() const {
    return CalcualtePower(EnemyUnits());
}
int64_t UnitsBalanceService::PlayerPower() const {
    return CalcualtePower(PlayerUnits());
}

int64_t UnitsBalanceService::PowerDifference() const {
    int64_t enemy = EnemyPower();
    int64_t player = PlayerPower();
    return std::abs(enemy - player);
}

bool UnitsBalanceService::AllEnemiesDead() const {
    return !EnemyUnits().Any();
}
bool UnitsBalanceService::AllplayersDead() const {
    return !PlayerUnits().Any();
}

int64_t UnitsBalanceService::GetMaxPowerLeft() const {
    int64_t enemy = EnemyPower();
    int64_t player = PlayerPower();
    // Larger minus difference leaves the smaller: for 700 against 300, 700 - 400 = 300.
    return std::max(enemy, player) - std::abs(enemy - player);
}

void UnitsBalanceService::UpdateFactor(Engine::Unit) {
    int64_t enemy = EnemyPower();
    int64_t player = PlayerPower();
    float factor =
        player == 0 ? 0.0f
                    : static_cast<float>(player) / (static_cast<float>(enemy) + static_cast<float>(player));
    PlayerToEnemyFactor.SetValue(factor);
}

void UnitsBalanceService::StartObserve() {
    // Every death signal of this frame, from either side, into one batch.
    auto deaths = std::make_shared<Engine::Subject<Engine::Unit>>();
    auto composite = std::make_shared<Engine::CompositeDisposable>();
    auto batched =
        deaths->BatchFrame().Subscribe([this](const std::vector<Engine::Unit>&) { UpdateFactor(); });
    composite->Add(std::move(batched));
    auto watch = [&](const UnitSequence& units) {
        units.ForEach([&](MilitantUnit& unit) {
            // Each subscription holds its own share of the subject, which therefore outlives this
            // call. Only units alive now are watched; ones added later need another StartObserve.
            composite->Add(
                unit.IsDead().Subscribe([deaths](const bool&) { deaths->OnNext(Engine::Unit{}); }));
        });
    };
    watch(EnemyUnits());
    watch(PlayerUnits());
    _composite.Add(composite);
    // The new level's balance from its first frame: until the batch above
    // delivers, the factor would still be the last level's.
    UpdateFactor();
    // Must follow UpdateFactor, as it publishes the value just stored there.
    LevelFactor.OnNext(PlayerToEnemyFactor.Value());
}

}  // namespace Volley
