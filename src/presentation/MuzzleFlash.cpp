#include "presentation/MuzzleFlash.h"

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Volley {

Engine::Tween MuzzleFlash::Loop(Engine::ParticleEffect* muzzle, float interval, Engine::GameObject& owner,
                                Engine::ParticleEffect* tracer) {
    Engine::Ref<Engine::ParticleEffect> effect(muzzle);
    Engine::Ref<Engine::ParticleEffect> shot(tracer);
    return Engine::Tweens::Sequence(owner)
        .AppendCallback([effect, shot] {
            if (effect) {
                effect->Play();
            }
            if (shot) {
                shot->Play();
            }
        })
        .AppendInterval(std::max(interval, MinInterval))
        .SetLoops(-1, Engine::LoopType::Restart);
}

}  // namespace Volley
