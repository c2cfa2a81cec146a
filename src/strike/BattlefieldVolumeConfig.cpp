/*
 * Computes the box a missile may fly in from two authored distances, both required.
 */
#include "strike/BattlefieldVolumeConfig.h"

#include "engine/content/AssetDescription.h"

namespace Volley {

Engine::Bounds BattlefieldVolumeConfig::VolumeAround(const std::optional<Engine::Bounds>& ground,
                                                     const Engine::Vector3& spawn) const {
    // With ground from y 0 to 5, a spawn point at y 20, margin 25 and ceiling 40, the box spans y
    // -25 to 60.
    Engine::Bounds volume = ground.value_or(Engine::Bounds::At(spawn));
    volume.Encapsulate(spawn);
    volume.Min -= Engine::Vector3(_margin, _margin, _margin);
    volume.Max += Engine::Vector3(_margin, _ceiling, _margin);
    return volume;
}

void BattlefieldVolumeConfig::Describe(Engine::AssetDescription<BattlefieldVolumeConfig>& description) {
    description.Field("_margin", &BattlefieldVolumeConfig::_margin)
        .Required()
        .Field("_ceiling", &BattlefieldVolumeConfig::_ceiling)
        .Required();
}

}  // namespace Volley
