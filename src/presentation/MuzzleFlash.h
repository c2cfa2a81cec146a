#pragma once
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class ParticleEffect;
}  // namespace Engine

namespace Volley {

// The flash loop of a gun or a turret: plays the muzzle at once and then
// every `interval` seconds of game time, until killed or `owner` is destroyed.
struct MuzzleFlash {
    // A loop of no length would never leave the tween update.
    static constexpr float MinInterval = 0.01f;

    // `muzzle` may be null: the loop then only keeps time.
    static Engine::Tween Loop(Engine::ParticleEffect* muzzle, float interval, Engine::GameObject& owner);
};

}  // namespace Volley
