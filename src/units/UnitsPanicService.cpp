/*
 * Both queries measure from the missile's current position: one compares the 3D distance with the
 * radius, the other turns the horizontal offset into a run point.
 */
#include "units/UnitsPanicService.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "units/MilitantUnit.h"
#include "units/NavMeshExtensions.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/VectorExtensions.h"

namespace Volley {

bool UnitsPanicService::IsUnitInPanic(const MilitantUnit& unit) const {
    if (!_missileService.IsActive() || unit.Config().IgnorePanic()) {
        return false;
    }
    Engine::Vector3 offset = unit.GetTransform().Position() - _missileService.Position();
    float radius = _config.Radius();
    return glm::dot(offset, offset) <= radius * radius;
}

Engine::Vector3 UnitsPanicService::GetUnitPanicPoint(const MilitantUnit& unit) const {
    Engine::Vector3 position = unit.GetTransform().Position();
    // The offset is not normalised, so its length carries into the run: 3 m away with a factor of
    // 2 gives a 6 m run. A missile straight overhead leaves no offset, and the run point is the
    // unit's own position.
    Engine::Vector3 away = VectorExtensions::ResetY(position - _missileService.Position(), 0.0f);
    const Engine::Vector2& range = _config.MinMaxRunAngle();
    float angle = Engine::Random::Shared().Range(range.x, range.y);
    // A positive yaw turns +z towards +x.
    Engine::Vector3 rotated = Engine::Math::AngleAxis(angle, Engine::Math::Up) * away;
    Engine::Vector3 runPoint = position + rotated * _config.RunPointDistance();
    return NavMeshExtensions::SampleToNavMesh(unit.GetContext(), runPoint, unit.AreaMask());
}

}  // namespace Volley
