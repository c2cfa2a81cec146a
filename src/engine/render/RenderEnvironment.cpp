/*
 * Keeps enabled environments in a global set shared by all scenes, which is why FirstOf compares
 * each one's scene.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"

namespace Engine {

RenderEnvironment* RenderEnvironment::FirstOf(const Scene& scene) {
    // First means first in the set's own order; with several enabled in one scene, the rest are
    // ignored.
    for (RenderEnvironment* environment : detail::EnabledSet<RenderEnvironment>::Global().Items()) {
        if (&environment->GetScene() == &scene) {
            return environment;
        }
    }
    return nullptr;
}

void RenderEnvironment::OnEnable() {
    detail::EnabledSet<RenderEnvironment>::Global().Insert(this, _enabledSlot);
}

void RenderEnvironment::OnDisable() {
    detail::EnabledSet<RenderEnvironment>::Global().Erase(_enabledSlot);
}

}  // namespace Engine
