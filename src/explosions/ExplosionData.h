#pragma once
#include "engine/core/Math.h"

namespace Volley {

// One explosion: where, how far it reaches (also the size of its effect), how
// hard it pushes, and the lift added to the push (the push acts as if the
// centre were this far below Point, so bodies fly upwards). Copied by value.
struct ExplosionData {
    Engine::Vector3 Point{0.0f};
    float Radius = 0.0f;
    float Force = 0.0f;
    float UpwardsModifier = 0.0f;

    bool operator==(const ExplosionData&) const = default;
};

}  // namespace Volley
