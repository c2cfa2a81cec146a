#pragma once
// A square grid laid around a centre point, nudged by Perlin noise, each slot
// facing the centre's way turned by a random yaw drawn at every evaluation.
// R = floor(sqrt(amount)) rows of C = ceil(amount / R) columns, the last row
// possibly short. Positions depend only on the cell and the centre point.
//
// Hollow grids fill only the border cells, laid out as in the full grid; the
// units the interior would have held take the border cells of ever larger
// grids around it (one cell wider on every side each ring), so every unit
// still gets a slot of its own.
#include <vector>

#include "engine/core/Math.h"
#include "units/IUnitsFormation.h"

namespace Engine {
class Transform;
}

namespace Volley {

class DynamicSquareUnitsFormation final : public IUnitsFormation {
public:
    using IUnitsFormation::EvaluatePoints;
    void EvaluatePoints(int amount, std::vector<Waypoint>& slots) const override;

    // The grid is laid out in this transform's local space (position, rotation and scale).
    Engine::Transform* CenterPoint = nullptr;
    // Range of each slot's random yaw, degrees (x smallest, y largest).
    Engine::Vector2 MinMaxRotationAngle{-180.0f, 180.0f};
    // Frequency factor of the noise, 0 to 1.
    float Noise = 0.78f;
    // Local units per grid step, noise included.
    float NoiseSpread = 2.0f;
    bool Hollow = false;
    // Shift of every odd column along the row axis, in grid steps.
    float NthOffset = 0.0f;

    // Grid coordinates of cell (row, column) before noise and spacing.
    static Engine::Vector2 CellCoordinates(int row, int column, int rows, int columns, float nthOffset);

private:
    Waypoint Slot(int row, int column, int rows, int columns) const;

    mutable std::vector<int> _interior;  // reused by EvaluatePoints
};

}  // namespace Volley
