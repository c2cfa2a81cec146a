#pragma once
// How near the missile panics units and where panicking units run.
#include "engine/core/Math.h"
#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

class UnitsPanicServiceConfig final : public Gantry::ConfigAsset<UnitsPanicServiceConfig> {
public:
    UnitsPanicServiceConfig() = default;
    UnitsPanicServiceConfig(float radius, const Engine::Vector2& minMaxRunAngle, float runPointDistance)
        : _radius(radius), _minMaxRunAngle(minMaxRunAngle), _runPointDistance(runPointDistance) {}

    // Panic radius around the missile, in metres, measured in 3D.
    float Radius() const { return _radius; }
    // Smallest (x) and largest (y) deviation of the run direction, in degrees.
    const Engine::Vector2& MinMaxRunAngle() const { return _minMaxRunAngle; }
    // Factor on the horizontal missile-to-unit vector that gives the run offset.
    float RunPointDistance() const { return _runPointDistance; }

    static void Describe(Engine::AssetDescription<UnitsPanicServiceConfig>& description);

private:
    float _radius = 0.0f;
    Engine::Vector2 _minMaxRunAngle{0.0f};
    float _runPointDistance = 0.0f;
};

}  // namespace Volley
