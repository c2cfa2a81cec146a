/*
 * Starts a level's two armies, finds its points and environment, and drains the battlefield's
 * colour. The Describe methods name the fields that content fills and what a level needs below its
 * root. The armies come from there or from SetLevelUnits, and must be set before Startup, which
 * uses them unchecked.
 */
#include "levels/Level.h"

#include <stdexcept>
#include <vector>

#include "engine/content/ComponentDescription.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/GameObject.h"
#include "levels/LevelEnvironment.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"

namespace Volley {

void Level::Startup() {
    _enemyLevelUnits->MarkSide(_enemyColour);
    _playerLevelUnits->MarkSide(_playerColour);
    _enemyLevelUnits->Init();
    _playerLevelUnits->Init();
}

void Level::Awake() {
    // Two unset armies compare equal as well; the null test lets them pass, since a level put
    // together in code may get its armies later.
    if (_enemyLevelUnits != nullptr && _enemyLevelUnits == _playerLevelUnits) {
        throw std::invalid_argument("_playerLevelUnits: names the same army as _enemyLevelUnits");
    }
}

LevelPoints* Level::GetLevelPoints() const {
    return GetGameObject().GetComponentInChildren<LevelPoints>(true);
}

LevelEnvironment* Level::GetLevelEnvironment() const {
    return GetGameObject().GetComponentInChildren<LevelEnvironment>(true);
}

void Level::Describe(Engine::ComponentDescription<Level>& description) {
    // The strike reads the points, the slow motion the environment.
    description.Field("_enemyLevelUnits", &Level::_enemyLevelUnits).Required();
    description.Field("_playerLevelUnits", &Level::_playerLevelUnits).Required();
    // The colours are not required, unlike the armies, because their fields already carry
    // defaults.
    description.Field("_playerColour", &Level::_playerColour).Field("_enemyColour", &Level::_enemyColour);
    description.RequiresBelow<LevelPoints>().RequiresBelow<LevelEnvironment>();
}

void LevelPoints::Describe(Engine::ComponentDescription<LevelPoints>& description) {
    description.Field("MissileSpawn", &LevelPoints::MissileSpawn).Required();
    description.Field("FightCamera", &LevelPoints::FightCamera).Required();
    description.Field("StartCamera", &LevelPoints::StartCamera).Required();
}

void LevelEnvironment::SetSaturation(float value) {
    // Looked up once, on the first call, and shared by all levels; being static, it needs no
    // capture in the lambda below.
    static const int Saturation = Engine::Material::PropertyToId("_Saturation");
    GetGameObject().ForEachComponentInChildren<Engine::MeshRenderer>(
        [value](Engine::MeshRenderer& renderer) { renderer.GetMaterial().SetFloat(Saturation, value); },
        true);
    // The fog draws back as the colours drain, so the grey field keeps its shapes.
    if (auto* look = Engine::RenderEnvironment::FirstOf(GetScene())) {
        // A saturation of 0.25 gives a drain of 0.75, and full colour gives 0. Only the fog clamps
        // the value to 0 to 1; the materials receive it as passed.
        look->Settings().FogDrain = 1.0f - Engine::Math::Clamp01(value);
    }
}

}  // namespace Volley
