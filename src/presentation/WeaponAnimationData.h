#pragma once

namespace Volley {

// How a soldier's figure holds one weapon type.
struct WeaponAnimationData {
    // Value of "WeaponType_int": the figure's weapon stance for this gun.
    int AnimationID = 0;
    // Value of "Body_Horizontal_f" while shooting, -1..1: how far the upper
    // body turns to aim this gun.
    float BodyHorizontal = 0.0f;

    bool operator==(const WeaponAnimationData&) const = default;
};

}  // namespace Volley
