/*
 * Keeps the living units of both armies in view while a fight is prepared and fought. LateUpdate
 * asks Target for a rig position that suits the camera's present rotation and lens, then eases the
 * rig towards it; only the position changes, never the rotation. Outside those two states the rig
 * is left alone.
 */
#include "strike/FightFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "strike/CameraService.h"
#include "strike/MovementControll.h"
#include "units/MilitantUnit.h"

namespace Volley {

void FightFraming::Inject(Engine::Container& container) {
    _movement = &container.Resolve<MovementControll>();
    _levelBuilder = &container.Resolve<LevelBuilder>();
    _points.reserve(ReservedPoints);
}

bool FightFraming::Target(Engine::Vector3& position) const {
    Level* level = _levelBuilder != nullptr ? _levelBuilder->CurrentLevel() : nullptr;
    auto* service = GetGameObject().GetComponent<CameraService>();
    if (level == nullptr || service == nullptr) {
        return false;
    }
    const Engine::Camera& camera = service->Camera();
    Engine::Quaternion rotation = camera.GetTransform().Rotation();
    Lens lens;
    lens.Forward = rotation * Engine::Math::Forward;
    lens.Right = rotation * Engine::Math::Right;
    lens.Up = rotation * Engine::Math::Up;
    // The field of view is the vertical angle in degrees. At 60 degrees the half height is about
    // 0.577 per metre of depth, and an aspect of 2 makes the half width about 1.155.
    lens.TanHalfHeight = std::tan(camera.FieldOfView() * Engine::Math::Deg2Rad * 0.5f);
    lens.TanHalfWidth = lens.TanHalfHeight * camera.Aspect();
    if (lens.TanHalfHeight <= 0.0f || lens.TanHalfWidth <= 0.0f) {
        return false;
    }
    // Clearing keeps the vector's capacity, so the points can be gathered again each frame without
    // allocating anew.
    _points.clear();
    auto take = [this](MilitantUnit& unit) { _points.push_back(unit.GetTransform().Position()); };
    // In the fight, from its arrays of the two armies rather than through
    // every squad; the bounds do not depend on the order of the points.
    if (_movement == nullptr || !_movement->VisitLivingFightUnits(take)) {
        level->EnemyLevelUnits().GetAliveUnits().ForEach(take);
        level->PlayerLevelUnits().GetAliveUnits().ForEach(take);
    }
    auto forEachPoint = [this](auto&& visit) {
        for (const Engine::Vector3& point : _points) {
            visit(point);
        }
    };
    return Fit(_settings, lens, forEachPoint, position);
}

void FightFraming::LateUpdate() {
    if (_movement == nullptr || _settings.Sharpness <= 0.0f || !_movement->IsRunning()) {
        _following = false;
        return;
    }
    MovementControll::State state = _movement->CurrentState();
    if (state != MovementControll::State::PrepareFight && state != MovementControll::State::Fight) {
        _following = false;
        return;
    }
    Engine::Vector3 target;
    if (!Target(target)) {
        // With no target the rig stays put, and any following already begun continues from the
        // same _framed.
        return;
    }
    Engine::Transform& rig = GetTransform();
    if (!_following) {
        _following = true;
        // Following starts from where the rig stands, so the camera glides into the framing
        // instead of jumping.
        _framed = rig.Position();
    }
    float delta = Engine::UnscaledDeltaOf(GetContext());
    // Exponential easing makes the pace independent of frame rate: sharpness 2 covers about 63
    // percent of the gap in half a second, in one frame or in many. Unscaled time keeps that pace
    // in slow motion.
    float blend = 1.0f - std::exp(-_settings.Sharpness * delta);
    _framed = Engine::Math::Lerp(_framed, target, blend);
    rig.SetPosition(_framed);
}

}  // namespace Volley
