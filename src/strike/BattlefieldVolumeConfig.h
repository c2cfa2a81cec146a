#pragma once
// Where a missile may fly: the box around the level's walkable ground and its
// missile spawn point, widened by a margin on every side but the top, whose
// top lies some headroom above the highest of the two. A missile that leaves
// it has missed everything there is to hit.
#include <optional>

#include "engine/core/Bounds.h"
#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

class BattlefieldVolumeConfig final : public Gantry::ConfigAsset<BattlefieldVolumeConfig> {
public:
    BattlefieldVolumeConfig() = default;
    BattlefieldVolumeConfig(float margin, float ceiling) : _margin(margin), _ceiling(ceiling) {}

    // Metres added beyond the ground and the spawn point sideways and below.
    float Margin() const { return _margin; }
    // Metres of headroom above the highest of the ground and the spawn point.
    float Ceiling() const { return _ceiling; }

    // The flight volume of a level; `ground` is the box around its walkable
    // surfaces, none when it has no walkable ground (the spawn point alone
    // then gives the extent).
    Engine::Bounds VolumeAround(const std::optional<Engine::Bounds>& ground,
                                const Engine::Vector3& spawn) const;

    static void Describe(Engine::AssetDescription<BattlefieldVolumeConfig>& description);

private:
    float _margin = 0.0f;
    float _ceiling = 0.0f;
};

}  // namespace Volley
