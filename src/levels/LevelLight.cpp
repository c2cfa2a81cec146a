/*
 * Tracks the enabled level lights of all scenes in one static list and finds the latest in a given
 * scene. A light is listed from OnEnable to OnDisable, so the list holds plain pointers and owns
 * nothing. Neither list nor counter is locked, so all of this belongs on one thread.
 */
#include "levels/LevelLight.h"

#include <algorithm>
#include <vector>

#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"

namespace Volley {

namespace {

// The enabled level lights: a handful at most, while one level gives way to the next.
std::vector<const LevelLight*>& EnabledLights() {
    static std::vector<const LevelLight*> lights;
    return lights;
}

// The first value is 1 and each call gives a higher one, so a light that is enabled again becomes
// the newest.
uint64_t NextEnableOrder() {
    static uint64_t order = 0;
    return ++order;
}

}  // namespace

const LevelLight* LevelLight::NewestOf(const Engine::Scene& scene) {
    const LevelLight* newest = nullptr;
    for (const LevelLight* light : EnabledLights()) {
        // The list mixes scenes, so the light's scene is compared by address first.
        if (&light->GetScene() == &scene &&
            (newest == nullptr || light->_enableOrder > newest->_enableOrder)) {
            newest = light;
        }
    }
    return newest;
}

void LevelLight::OnEnable() {
    _enableOrder = NextEnableOrder();
    EnabledLights().push_back(this);
}

void LevelLight::OnDisable() {
    std::erase(EnabledLights(), this);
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
