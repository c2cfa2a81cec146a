#pragma once
#include <vector>

namespace Volley {

class UnitsWaypoint;

// A squad's cursor over its route, a closed loop: Next wraps to the first stop.
class SquadWaypoints final {
public:
    SquadWaypoints() = default;
    explicit SquadWaypoints(std::vector<UnitsWaypoint*> points) : _points(std::move(points)) {}
    // One stop, or none when `point` is absent.
    explicit SquadWaypoints(UnitsWaypoint* point) {
        if (point != nullptr) {
            _points.push_back(point);
        }
    }

    int Count() const { return static_cast<int>(_points.size()); }
    bool HasPoints() const { return Count() > 0; }
    int Index() const { return _index; }
    // Only while HasPoints.
    UnitsWaypoint& Current() const { return *_points[static_cast<std::size_t>(_index)]; }
    void Next() {
        if (HasPoints()) {
            _index = (_index + 1) % Count();
        }
    }

private:
    std::vector<UnitsWaypoint*> _points;
    int _index = 0;
};

}  // namespace Volley
