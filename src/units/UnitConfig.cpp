#include "units/UnitConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitConfig::Describe(Engine::AssetDescription<UnitConfig>& description) {
    description.Field("_patrolMoveSpeed", &UnitConfig::_patrolMoveSpeed)
        .Field("_panicMoveSpeed", &UnitConfig::_panicMoveSpeed)
        .Field("_rotatingIdleDuration", &UnitConfig::_rotatingIdleDuration)
        .Field("_panicDuration", &UnitConfig::_panicDuration)
        .Field("_cost", &UnitConfig::_cost)
        .Field("_power", &UnitConfig::_power)
        .Field("_ignorePanic", &UnitConfig::_ignorePanic);
}

}  // namespace Volley
