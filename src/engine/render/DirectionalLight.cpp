/*
 * Registers enabled lights in a shared set and finds the one that belongs to a given scene.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

Vector3 DirectionalLight::Direction() const {
    return Math::Normalize(GetTransform().Forward());
}

DirectionalLight* DirectionalLight::FirstOf(const Scene& scene) {
    // The set spans all scenes, hence the filter; the first match in the set's own order wins.
    for (DirectionalLight* light : detail::EnabledSet<DirectionalLight>::Global().Items()) {
        if (&light->GetScene() == &scene) {
            return light;
        }
    }
    return nullptr;
}

void DirectionalLight::OnEnable() {
    detail::EnabledSet<DirectionalLight>::Global().Insert(this, _enabledSlot);
}

void DirectionalLight::OnDisable() {
    // Uses the slot field that was handed to Insert in OnEnable.
    detail::EnabledSet<DirectionalLight>::Global().Erase(_enabledSlot);
}

}  // namespace Engine
