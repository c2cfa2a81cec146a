#pragma once
#include <vector>

#include "units/IUnitsFormation.h"

namespace Engine {
class Transform;
}

namespace Volley {

// Authored slots: slot i stands on point i modulo the number of points, so
// with more units than points several units share a slot. At least one point.
class StaticPointsUnitsFormation final : public IUnitsFormation {
public:
    StaticPointsUnitsFormation() = default;
    explicit StaticPointsUnitsFormation(std::vector<Engine::Transform*> points)
        : _points(std::move(points)) {}

    using IUnitsFormation::EvaluatePoints;
    void EvaluatePoints(int amount, std::vector<Waypoint>& slots) const override;

    void SetPoints(std::vector<Engine::Transform*> points) { _points = std::move(points); }

private:
    std::vector<Engine::Transform*> _points;
};

}  // namespace Volley
