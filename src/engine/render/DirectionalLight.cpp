#include "engine/render/DirectionalLight.h"

#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

detail::EnabledSet<DirectionalLight>& EnabledLights() {
    static detail::EnabledSet<DirectionalLight> lights;
    return lights;
}

}  // namespace

Vector3 DirectionalLight::Direction() const { return Math::Normalize(GetTransform().Forward()); }

DirectionalLight* DirectionalLight::FirstOf(const Scene& scene) {
    for (DirectionalLight* light : EnabledLights().Items()) {
        if (&light->GetScene() == &scene) {
            return light;
        }
    }
    return nullptr;
}

void DirectionalLight::OnEnable() { EnabledLights().Insert(this, _enabledSlot); }

void DirectionalLight::OnDisable() { EnabledLights().Erase(_enabledSlot); }

}  // namespace Engine
