#include "units/UnitConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitConfig::Describe(Engine::AssetDescription<UnitConfig>& description) {
    description.Field("patrolMoveSpeed", &UnitConfig::_patrolMoveSpeed)
        .Field("panicMoveSpeed", &UnitConfig::_panicMoveSpeed)
        .Field("rotatingIdleDuration", &UnitConfig::_rotatingIdleDuration)
        .Field("panicDuration", &UnitConfig::_panicDuration)
        .Field("cost", &UnitConfig::_cost)
        .Field("power", &UnitConfig::_power)
        .Field("ignorePanic", &UnitConfig::_ignorePanic);
}

}  // namespace Volley
