/*
 * Shows explosions with a pool of reusable effect objects. PrepareFor fills the pool for a level
 * and leaves every effect inactive; PlayExplosion takes the first inactive one, places it,
 * activates it and plays it. An object's own active flag is the only mark of whether it is idle,
 * so the pool keeps no separate bookkeeping.
 */
#include "explosions/ExplosionPresenterService.h"

#include <vector>

#include "engine/content/AssetDescription.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionVFX.h"

namespace Volley {

void ExplosionPresenterServiceConfig::Describe(
    Engine::AssetDescription<ExplosionPresenterServiceConfig>& description) {
    description.Field("_vfx", &ExplosionPresenterServiceConfig::_vfx);
}

// Callers check first that the config names a template, as it is dereferenced here. Returns null,
// and pools nothing, when the instance has no ExplosionVFX on its root object.
ExplosionVFX* ExplosionPresenterService::MakeEffect() {
    const Engine::Template* vfx = _config.VFX();
    Engine::GameObject& effect =
        _scene.Instantiate(*vfx, _effectsParent ? &_effectsParent->GetTransform() : nullptr);
    auto* play = effect.GetComponent<ExplosionVFX>();
    if (play == nullptr) {
        return nullptr;
    }
    play->SetReusable(true);
    play->Prepare();
    _pool.emplace_back(play);
    return play;
}

void ExplosionPresenterService::PrepareFor(Engine::GameObject& level) {
    // Set before any effect is made, because MakeEffect reads the parent.
    SetEffectsParent(&level);
    _pool.clear();
    if (_config.VFX() == nullptr) {
        return;
    }
    std::vector<ExplodeDynamicProps*> props;
    level.GetComponentsInChildren(props, true);
    // A level with 5 explosive props gets 5 + 8 = 13 effects.
    const std::size_t count = props.size() + SpareEffects;
    _pool.reserve(count);
    std::size_t particles = 0;
    for (std::size_t k = 0; k < count; ++k) {
        ExplosionVFX* effect = MakeEffect();
        if (effect == nullptr) {
            return;
        }
        effect->GetGameObject().ForEachComponentInChildren<Engine::ParticleEffect>(
            [&particles](Engine::ParticleEffect&) { ++particles; });
        // Marks the effect as idle; left active, it would be passed over by PlayExplosion.
        effect->GetGameObject().SetActive(false);
    }
    // All of them may play at once.
    Engine::ParticleEffect::ReserveEnabled(particles);
}

void ExplosionPresenterService::PlayExplosion(const ExplosionData& data) {
    if (_config.VFX() == nullptr) {
        return;
    }
    // Effects of a level that is gone went with it.
    std::erase_if(_pool, [](const Engine::Ref<ExplosionVFX>& effect) { return !effect; });
    ExplosionVFX* play = nullptr;
    for (const Engine::Ref<ExplosionVFX>& effect : _pool) {
        if (!effect->GetGameObject().ActiveSelf()) {
            play = effect.Get();
            break;
        }
    }
    // Every pooled effect is playing, so the pool grows by one, and the new effect stays in it for
    // later blasts.
    if (play == nullptr) {
        play = MakeEffect();
    }
    if (play == nullptr) {
        return;
    }
    Engine::GameObject& effect = play->GetGameObject();
    // Placed while a pooled effect is still inactive, so it does not become active at the position
    // of its previous blast.
    effect.GetTransform().SetPositionAndRotation(data.Point, Engine::Quaternion{});
    effect.SetActive(true);
    play->Play(data);
}

}  // namespace Volley
