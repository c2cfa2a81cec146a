#pragma once
#include <utility>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Spline;
}

namespace Volley {

class Millitary;

// A group of the prototype army walking a spline path point by point: each
// living unit gets a spot scattered ±5 m around the next point, and the group
// moves on when as many arrivals came in as it has units, dead ones
// included. So once a unit has died the group stays where it is.
class UnitsGroup final {
public:
    UnitsGroup() = default;
    UnitsGroup(std::vector<Engine::Ref<Millitary>> units, Engine::Spline* spline)
        : _units(std::move(units)), _spline(spline) {}
    // Its arrival subscription points back at it, so it stays where it was made.
    UnitsGroup(const UnitsGroup&) = delete;
    UnitsGroup& operator=(const UnitsGroup&) = delete;
    ~UnitsGroup() { _disposable.Dispose(); }

    // Sends the living units to the next point of the path (looping); nothing
    // without a path or with an empty one.
    void NextPoint();
    // Scatters the living units to points 100 m from the world origin and
    // stops walking the path for good.
    void RunAway();

    int PointIndex() const { return _pointIndex; }

private:
    std::vector<Engine::Ref<Millitary>> _units;
    Engine::Ref<Engine::Spline> _spline;
    int _pointIndex = 0;
    Engine::CompositeDisposable _disposable;
};

}  // namespace Volley
