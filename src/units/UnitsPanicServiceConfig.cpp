#include "units/UnitsPanicServiceConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitsPanicServiceConfig::Describe(Engine::AssetDescription<UnitsPanicServiceConfig>& description) {
    description.Field("_radius", &UnitsPanicServiceConfig::_radius)
        .Field("_minMaxRunAngle", &UnitsPanicServiceConfig::_minMaxRunAngle)
        .Field("_runPointDistance", &UnitsPanicServiceConfig::_runPointDistance);
}

}  // namespace Volley
