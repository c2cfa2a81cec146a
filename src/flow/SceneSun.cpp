/*
 * Recomputes the sun each frame from the stored defaults and the newest level light, then writes
 * it to the directional light and this object's transform. The defaults are never changed by a
 * level.
 */
#include "flow/SceneSun.h"

#include "engine/render/DirectionalLight.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "levels/LevelLight.h"

namespace Volley {

SceneSun::Light SceneSun::Current() const {
    Light light = _defaults;
    // Each unset field keeps its default: a level that sets only Intensity 0.5 still gets the
    // default colour, rotation and ambient.
    if (const LevelLight* level = LevelLight::NewestOf(GetScene())) {
        light.Colour = level->Colour.value_or(light.Colour);
        light.Intensity = level->Intensity.value_or(light.Intensity);
        light.Rotation = level->Rotation.value_or(light.Rotation);
        light.Ambient = level->Ambient.value_or(light.Ambient);
    }
    return light;
}

void SceneSun::Awake() {
    _light = GetGameObject().GetComponent<Engine::DirectionalLight>();
}

void SceneSun::LateUpdate() {
    // Awake found no directional light on this object.
    if (_light == nullptr) {
        return;
    }
    Light light = Current();
    _light->SetColor(Engine::Color::FromVector(light.Colour));
    _light->SetIntensity(light.Intensity);
    _light->SetAmbient(Engine::Color::FromVector(light.Ambient));
    GetTransform().SetRotation(Engine::Math::Euler(light.Rotation.x, light.Rotation.y, light.Rotation.z));
}

}  // namespace Volley
