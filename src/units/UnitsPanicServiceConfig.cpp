/*
 * Ties each tuning value to its asset key, with its range stated right after it; the angle's range
 * spans both signs, so runs can deviate either way.
 */
#include "units/UnitsPanicServiceConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitsPanicServiceConfig::Describe(Engine::AssetDescription<UnitsPanicServiceConfig>& description) {
    description.Field("_radius", &UnitsPanicServiceConfig::_radius)
        .Range(0, 1000)
        .Field("_minMaxRunAngle", &UnitsPanicServiceConfig::_minMaxRunAngle)
        .Range(-360, 360)
        .Field("_runPointDistance", &UnitsPanicServiceConfig::_runPointDistance)
        .Range(0, 1000);
}

}  // namespace Volley
