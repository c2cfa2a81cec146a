#include "units/UnitConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitConfig::Describe(Engine::AssetDescription<UnitConfig>& description) {
    // Power is summed over both armies, so it stays far below what the sums can hold.
    description.Field("_patrolMoveSpeed", &UnitConfig::_patrolMoveSpeed)
        .Range(0, 100)
        .Field("_panicMoveSpeed", &UnitConfig::_panicMoveSpeed)
        .Range(0, 100)
        .Field("_rotatingIdleDuration", &UnitConfig::_rotatingIdleDuration)
        .Range(0, 3600)
        .Field("_panicDuration", &UnitConfig::_panicDuration)
        .Range(0, 3600)
        .Field("_cost", &UnitConfig::_cost)
        .Range(0, MaxCost)
        .Field("_power", &UnitConfig::_power)
        .Range(0, MaxPower)
        .Field("_ignorePanic", &UnitConfig::_ignorePanic);
}

}  // namespace Volley
