#include "explosions/ExplosionPresenterService.h"

#include "engine/content/AssetDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionVFX.h"

namespace Volley {

void ExplosionPresenterServiceConfig::Describe(
    Engine::AssetDescription<ExplosionPresenterServiceConfig>& description) {
    description.Field("_vfx", &ExplosionPresenterServiceConfig::_vfx);
}

void ExplosionPresenterService::PlayExplosion(const ExplosionData& data) {
    const Engine::Template* vfx = _config.VFX();
    if (vfx == nullptr) {
        return;
    }
    Engine::GameObject& effect = _scene.Instantiate(
        *vfx, _effectsParent ? &_effectsParent->GetTransform() : nullptr, [&](Engine::GameObject& root) {
            root.GetTransform().SetPositionAndRotation(data.Point, Engine::Quaternion{});
        });
    if (auto* play = effect.GetComponent<ExplosionVFX>()) {
        play->Play(data);
    }
}

}  // namespace Volley
