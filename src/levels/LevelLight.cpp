#include "levels/LevelLight.h"

#include "engine/content/ComponentDescription.h"
#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"

namespace Volley {

namespace {

using Lights = Engine::detail::EnabledSet<LevelLight>;

uint64_t NextEnableOrder() {
    static uint64_t order = 0;
    return ++order;
}

}  // namespace

const LevelLight* LevelLight::NewestOf(const Engine::Scene& scene) {
    const LevelLight* newest = nullptr;
    for (const LevelLight* light : Lights::Global().Items()) {
        if (&light->GetScene() == &scene &&
            (newest == nullptr || light->_enableOrder > newest->_enableOrder)) {
            newest = light;
        }
    }
    return newest;
}

void LevelLight::OnEnable() {
    _enableOrder = NextEnableOrder();
    Lights::Global().Insert(this, _enabledSlot);
}

void LevelLight::OnDisable() {
    Lights::Global().Erase(_enabledSlot);
}

void LevelLight::Describe(Engine::ComponentDescription<LevelLight>& description) {
    description
        .Field<Engine::Vector4>("colour",
                                [](LevelLight& light, Engine::Vector4 value) { light.Colour = value; })
        .Range(0, 1)
        .Field<float>("intensity", [](LevelLight& light, float value) { light.Intensity = value; })
        .Range(0, 10)
        .Field<Engine::Vector3>("rotation",
                                [](LevelLight& light, Engine::Vector3 value) { light.Rotation = value; })
        .Range(-360, 360)
        .Field<Engine::Vector4>("ambient",
                                [](LevelLight& light, Engine::Vector4 value) { light.Ambient = value; })
        .Range(0, 1);
}

}  // namespace Volley
