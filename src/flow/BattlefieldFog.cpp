#include "flow/BattlefieldFog.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"

namespace Volley {

namespace {

// Metres of clear air past the farthest unit, so that its far side and its
// shadow do not already tint.
constexpr float ClearPastUnits = 5.0f;
// The fog keeps at least this much of its thickening when the far clip
// presses it: a shorter ramp reads as a wall.
constexpr float ShortestRamp = 40.0f;

}  // namespace

BattlefieldFog::Range BattlefieldFog::For(const Range& defaults, float reach, float farClip) {
    const float ramp = std::max(defaults.End - defaults.Start, ShortestRamp);
    // Drawn to the far clip and no further: what lies beyond is not drawn,
    // and its edge must stay hidden.
    const float end = std::min(std::max(defaults.End, reach + ClearPastUnits + ramp), farClip);
    const float start =
        std::clamp(reach + ClearPastUnits, defaults.Start, std::max(defaults.Start, end - ShortestRamp));
    return {start, std::max(end, start)};
}

void BattlefieldFog::Awake() {
    _environment = GetGameObject().GetComponent<Engine::RenderEnvironment>();
}

void BattlefieldFog::LateUpdate() {
    Level* level = _levels != nullptr ? _levels->CurrentLevel() : nullptr;
    if (_environment == nullptr || level == nullptr || _fittedTo.Is(level)) {
        return;
    }
    const LevelPoints* points = level->GetLevelPoints();
    const Engine::Camera* camera = Engine::Camera::MainOf(GetScene());
    if (points == nullptr || points->StartCamera == nullptr || camera == nullptr) {
        return;
    }
    _fittedTo = level;
    const Engine::Vector3 eye = points->StartCamera->Position();
    float reach = 0.0f;
    for (LevelUnits* army : {&level->EnemyLevelUnits(), &level->PlayerLevelUnits()}) {
        army->GetAliveUnits().ForEach([&](MilitantUnit& unit) {
            reach = std::max(reach, glm::distance(eye, unit.GetTransform().Position()));
        });
    }
    const Range fog = For(_defaults, reach, camera->FarClip());
    Engine::RenderSettings& settings = _environment->Settings();
    settings.FogStart = fog.Start;
    settings.FogEnd = fog.End;
}

}  // namespace Volley
