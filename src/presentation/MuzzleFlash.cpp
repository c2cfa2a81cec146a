/*
 * Builds the endless tween behind a gun's flashes: one callback that plays the effects, one pause,
 * then round again.
 */
#include "presentation/MuzzleFlash.h"

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "presentation/TracerAim.h"

namespace Volley {

Engine::Tween MuzzleFlash::Loop(Engine::ParticleEffect* muzzle, float interval, Engine::GameObject& owner,
                                Engine::ParticleEffect* tracer, std::shared_ptr<TracerAim> aim) {
    // The callback outlives this call and runs every round, so it captures Refs it can test each
    // time instead of the raw pointers.
    Engine::Ref<Engine::ParticleEffect> effect(muzzle);
    Engine::Ref<Engine::ParticleEffect> shot(tracer);
    // The callback stands before the pause, so the first flash does not wait; an interval of 0 is
    // raised to 0.01.
    return Engine::Tweens::Sequence(owner)
        .AppendCallback([effect, shot, aim = std::move(aim)] {
            if (effect) {
                effect->Play();
            }
            if (shot && aim) {
                aim->Fire(*shot);
            } else if (shot) {
                shot->Play();
            }
        })
        .AppendInterval(std::max(interval, MinInterval))
        .SetLoops(-1, Engine::LoopType::Restart);
}

}  // namespace Volley
