#include "units/UnitsPanicServiceConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

void UnitsPanicServiceConfig::Describe(Engine::AssetDescription<UnitsPanicServiceConfig>& description) {
    description.Field("radius", &UnitsPanicServiceConfig::_radius)
        .Field("minMaxRunAngle", &UnitsPanicServiceConfig::_minMaxRunAngle)
        .Field("runPointDistance", &UnitsPanicServiceConfig::_runPointDistance);
}

}  // namespace Volley
