#pragma once
#include <memory>

#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
class ParticleEffect;
}  // namespace Engine

namespace Volley {

class TracerAim;

// The flash loop of a gun or a turret: plays the muzzle (and the tracer, a
// few fast sparks, aimed by `aim` when given, down the barrel's line
// otherwise) at once and then every `interval` seconds of game time, until
// killed or `owner` is destroyed.
struct MuzzleFlash {
    // A loop of no length would never leave the tween update.
    static constexpr float MinInterval = 0.01f;

    // `muzzle` and `tracer` may be null: with neither the loop only keeps time.
    static Engine::Tween Loop(Engine::ParticleEffect* muzzle, float interval, Engine::GameObject& owner,
                              Engine::ParticleEffect* tracer = nullptr,
                              std::shared_ptr<TracerAim> aim = nullptr);
};

}  // namespace Volley
