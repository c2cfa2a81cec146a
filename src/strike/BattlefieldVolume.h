#pragma once
// Where a missile may fly: the box around the level's walkable ground and its
// missile spawn point, widened by a margin on every side but the top, whose
// top lies some headroom above the highest of the two. A missile that leaves
// it has missed everything there is to hit.
#include <optional>

#include "engine/core/Bounds.h"

namespace Volley {

struct BattlefieldVolume {
    // Metres added beyond the ground and the spawn point sideways and below.
    float Margin = 25.0f;
    // Metres of headroom above the highest of the ground and the spawn point.
    float Ceiling = 40.0f;

    // The flight volume of a level; `ground` is the box around its walkable
    // surfaces, none when it has no walkable ground (the spawn point alone
    // then gives the extent).
    Engine::Bounds Around(const std::optional<Engine::Bounds>& ground, const Engine::Vector3& spawn) const {
        Engine::Bounds volume = ground.value_or(Engine::Bounds::At(spawn));
        volume.Encapsulate(spawn);
        volume.Min -= Engine::Vector3(Margin, Margin, Margin);
        volume.Max += Engine::Vector3(Margin, Ceiling, Margin);
        return volume;
    }
};

}  // namespace Volley
