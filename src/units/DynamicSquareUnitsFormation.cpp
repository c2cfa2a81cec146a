/*
 * Fills the slot list in two passes. The first walks the grid and places cells through Slot,
 * setting aside the indices of interior cells when Hollow is on; the second walks growing rings
 * and gives each of those indices a ring cell. CenterPoint must be set before a positive amount is
 * asked for, since Slot dereferences it. Each slot takes one yaw from the shared random source, so
 * a call also changes what is drawn from it afterwards.
 */
#include "units/DynamicSquareUnitsFormation.h"

#include <cmath>

#include "engine/core/PerlinNoise.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace Volley {

Engine::Vector2 DynamicSquareUnitsFormation::CellCoordinates(int row, int column, int rows, int columns,
                                                             float nthOffset) {
    float shift = (column % 2 != 0) ? nthOffset : 0.0f;
    return {shift + static_cast<float>(row) - static_cast<float>(rows) * 0.5f,
            static_cast<float>(column) - static_cast<float>(columns) * 0.5f};
}

Waypoint DynamicSquareUnitsFormation::Slot(int row, int column, int rows, int columns) const {
    Engine::Vector2 cell = CellCoordinates(row, column, rows, columns, NthOffset);
    // One noise sample shifts both axes equally, so a cell is nudged along the grid's diagonal.
    float n = Engine::PerlinNoise::Sample(cell.x * Noise, cell.y * Noise);
    Engine::Vector3 local{(cell.x + n) * NoiseSpread, 0.0f, (cell.y + n) * NoiseSpread};
    Engine::Vector3 position = CenterPoint->TransformPoint(local);
    float yaw = Engine::Random::Shared().Range(MinMaxRotationAngle.x, MinMaxRotationAngle.y);
    Engine::Quaternion rotation = CenterPoint->Rotation() * Engine::Math::AngleAxis(yaw, Engine::Math::Up);
    return Waypoint(position, rotation);
}

void DynamicSquareUnitsFormation::EvaluatePoints(int amount, std::vector<Waypoint>& slots) const {
    slots.assign(static_cast<std::size_t>(std::max(amount, 0)), Waypoint{});
    int rows = static_cast<int>(std::floor(std::sqrt(static_cast<float>(std::max(amount, 0)))));
    if (rows == 0) {
        return;
    }
    // Ten units give 3 rows of 4 columns, the last row holding 2.
    int columns = static_cast<int>(std::ceil(static_cast<float>(amount) / static_cast<float>(rows)));

    std::vector<int>& interior = _interior;  // indices whose cell is inside a hollow grid
    interior.clear();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            int k = i * columns + j;
            if (k >= amount) {
                continue;
            }
            if (Hollow && i != 0 && i != rows - 1 && j != 0 && j != columns - 1) {
                interior.push_back(k);
                continue;
            }
            slots[static_cast<std::size_t>(k)] = Slot(i, j, rows, columns);
        }
    }

    // Rings around the grid, row by row, for the interior's units.
    std::size_t next = 0;
    // A hollow 16 makes a 4 by 4 grid with 5, 6, 9 and 10 set aside; they take the first four
    // cells of row -1, columns -1 to 2.
    for (int ring = 1; next < interior.size(); ++ring) {
        for (int i = -ring; i < rows + ring && next < interior.size(); ++i) {
            bool edgeRow = i == -ring || i == rows - 1 + ring;
            for (int j = -ring; j < columns + ring && next < interior.size(); ++j) {
                if (edgeRow || j == -ring || j == columns - 1 + ring) {
                    // Passing the original rows and columns keeps the rings centred on the same
                    // grid.
                    slots[static_cast<std::size_t>(interior[next++])] = Slot(i, j, rows, columns);
                }
            }
        }
    }
}

}  // namespace Volley
