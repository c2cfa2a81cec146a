/*
 * Checks how the two formations turn a number of units into slots. Expected grid slots are worked
 * out in FormationScene from the formation's own cell coordinates and noise settings, while a
 * separate test pins those coordinates to plain numbers. Further tests cover facing, hollow grids,
 * an empty request, the reuse of static points and the refilling of a used list.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/PerlinNoise.h"
#include "engine/scene/Scene.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/StaticPointsUnitsFormation.h"

using namespace Volley;

namespace {

struct FormationScene {
    Engine::Scene Scene;
    Engine::Transform& Center = Scene.CreateGameObject("Center").GetTransform();
    DynamicSquareUnitsFormation Formation;

    FormationScene() {
        // The centre is both moved and turned, so a formation that ignored its position or its
        // rotation would miss the expected slots.
        Center.SetPositionAndRotation({10.0f, 0.0f, 20.0f}, Engine::Math::Euler(0.0f, 30.0f, 0.0f));
        Formation.CenterPoint = &Center;
    }
    // Where cell (i, j) of an R × C grid lies.
    Engine::Vector3 CellPosition(int i, int j, int rows, int columns) const {
        // The coordinates come from the function the formation offers, so comparing with this
        // position tests slot order, noise and placement, not the coordinates themselves.
        Engine::Vector2 cell =
            DynamicSquareUnitsFormation::CellCoordinates(i, j, rows, columns, Formation.NthOffset);
        // One noise sample is added to both axes, so a cell shifts along the diagonal before
        // scaling. With cell (-1, -0.5), a sample of 0.4 and a spread of 2, the local point is
        // (-1.2, 0, -0.2).
        float n = Engine::PerlinNoise::Sample(cell.x * Formation.Noise, cell.y * Formation.Noise);
        return Center.TransformPoint(
            {(cell.x + n) * Formation.NoiseSpread, 0.0f, (cell.y + n) * Formation.NoiseSpread});
    }
};

void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(DynamicSquareUnitsFormation, GridShapesByAmountFillRowsInOrder) {
    struct Case {
        int Amount;
        int Rows;
        int Columns;
    };
    // The listed shapes fit rows = the whole part of the square root and columns = amount / rows
    // rounded up. For 7 that gives 2 rows and 4 columns, with 3 units in the last row.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 2},  {5, 2, 3}, {6, 2, 3},
                          {7, 2, 4}, {8, 2, 4}, {9, 3, 3}, {10, 3, 4}, {16, 4, 4}};
    for (const auto& c : cases) {
        FormationScene scene;
        auto slots = scene.Formation.EvaluatePoints(c.Amount);
        ASSERT_EQ(static_cast<int>(slots.size()), c.Amount);
        for (int k = 0; k < c.Amount; ++k) {
            SCOPED_TRACE(testing::Message() << "amount " << c.Amount << " slot " << k);
            // Slots run along a row before the next one starts: slot 4 of five units, with 3
            // columns, is row 1, column 1.
            ExpectNear(slots[static_cast<std::size_t>(k)].Position,
                       scene.CellPosition(k / c.Columns, k % c.Columns, c.Rows, c.Columns));
        }
    }
}

TEST(DynamicSquareUnitsFormation, FiveUnitsTakeTwoRowsOfThreeWithTheGridCoordinatesBeforeNoise) {
    using Cell = std::pair<float, float>;
    std::vector<Cell> cells;
    const std::pair<int, int> expected[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    for (auto [i, j] : expected) {
        // With no offset a coordinate is the index minus half the grid's size: in 2 rows and 3
        // columns, cell (1, 0) gives 1 - 1 = 0 and 0 - 1.5 = -1.5.
        Engine::Vector2 cell = DynamicSquareUnitsFormation::CellCoordinates(i, j, 2, 3, 0.0f);
        cells.emplace_back(cell.x, cell.y);
    }
    EXPECT_EQ(cells, (std::vector<Cell>{
                         {-1.0f, -1.5f}, {-1.0f, -0.5f}, {-1.0f, 0.5f}, {0.0f, -1.5f}, {0.0f, -0.5f}}));
    // Odd columns shift along the row axis.
    EXPECT_EQ(DynamicSquareUnitsFormation::CellCoordinates(0, 1, 2, 3, 0.5f), Engine::Vector2(-0.5f, -0.5f));
    // Column 2 is even, so its row coordinate stays at -1, where column 1 above moved to -0.5.
    EXPECT_EQ(DynamicSquareUnitsFormation::CellCoordinates(0, 2, 2, 3, 0.5f), Engine::Vector2(-1.0f, 0.5f));
}

TEST(DynamicSquareUnitsFormation, PositionsRepeatAndFacingsStayWithinTheRange) {
    FormationScene scene;
    // An empty range leaves no random turn, so the facing can be compared with the centre's own.
    scene.Formation.MinMaxRotationAngle = {0.0f, 0.0f};
    auto first = scene.Formation.EvaluatePoints(6);
    auto second = scene.Formation.EvaluatePoints(6);
    for (std::size_t k = 0; k < first.size(); ++k) {
        // Positions must match exactly: the noise depends on the cell and not on a random draw.
        EXPECT_EQ(first[k].Position, second[k].Position);
        EXPECT_LT(Engine::Math::Angle(first[k].Rotation, scene.Center.Rotation()),
                  0.01f);  // faces like the centre
    }
    scene.Formation.MinMaxRotationAngle = {10.0f, 40.0f};
    for (const auto& slot : scene.Formation.EvaluatePoints(9)) {
        float angle = Engine::Math::Angle(slot.Rotation, scene.Center.Rotation());
        // The hundredth of a degree allows for rounding when the angle is recovered from two
        // rotations.
        EXPECT_GE(angle, 10.0f - 0.01f);
        EXPECT_LE(angle, 40.0f + 0.01f);
    }
}

TEST(DynamicSquareUnitsFormation, AHollowGridKeepsItsBorderAndGivesTheInteriorUnitsSlotsOfTheirOwn) {
    FormationScene scene;
    scene.Formation.Hollow = true;
    // These amounts fill their grids completely, as 3x3, 3x4 and 4x4, leaving 1, 2 and 4 interior
    // units. That is why amount / rows below gives the columns exactly.
    for (int amount : {9, 12, 16}) {
        SCOPED_TRACE(amount);
        auto slots = scene.Formation.EvaluatePoints(amount);
        int rows = amount == 9 ? 3 : (amount == 12 ? 3 : 4);
        int columns = amount / rows;
        std::set<std::pair<int, int>> cells;  // distinct slots, rounded to the centimetre
        for (int k = 0; k < amount; ++k) {
            int i = k / columns;
            int j = k % columns;
            const auto& slot = slots[static_cast<std::size_t>(k)];
            if (i == 0 || i == rows - 1 || j == 0 || j == columns - 1) {
                ExpectNear(slot.Position, scene.CellPosition(i, j, rows, columns));
            } else {
                // Not the zero waypoint, and outside the grid.
                Engine::Vector3 local = scene.Center.InverseTransformPoint(slot.Position);
                // Measured in the centre's own frame, where the limit is half the grid's shorter
                // side: 1.5 times the spread for 9 units and 2 times for 16.
                EXPECT_GT(std::max(std::abs(local.x), std::abs(local.z)),
                          0.5f * scene.Formation.NoiseSpread * static_cast<float>(std::min(rows, columns)));
            }
            cells.insert({static_cast<int>(std::lround(slot.Position.x * 100)),
                          static_cast<int>(std::lround(slot.Position.z * 100))});
        }
        // The set drops duplicates, so a full count proves that no two units share a slot.
        EXPECT_EQ(static_cast<int>(cells.size()), amount);
    }
}

TEST(UnitsFormations, NoUnitsGiveNoSlotsForBothKinds) {
    FormationScene scene;
    EXPECT_TRUE(scene.Formation.EvaluatePoints(0).empty());
    StaticPointsUnitsFormation points({&scene.Center});
    // The formation does have a point here, so it is the count of zero that must yield the empty
    // list.
    EXPECT_TRUE(points.EvaluatePoints(0).empty());
}

TEST(StaticPointsUnitsFormation, MoreUnitsThanPointsReuseThePointsFromTheFirstOn) {
    Engine::Scene scene;
    std::vector<Engine::Transform*> points;
    for (int i = 0; i < 3; ++i) {
        auto& t = scene.CreateGameObject("P").GetTransform();
        // Both position and facing differ from point to point, so a slot taken from the wrong
        // point cannot compare equal.
        t.SetPositionAndRotation({static_cast<float>(i), 0.0f, 1.0f},
                                 Engine::Math::Euler(0.0f, 45.0f * i, 0.0f));
        points.push_back(&t);
    }
    StaticPointsUnitsFormation formation(points);
    auto slots = formation.EvaluatePoints(5);
    ASSERT_EQ(slots.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        // With 3 points, slots 3 and 4 wrap round to points 0 and 1.
        EXPECT_EQ(slots[k], Waypoint(points[k % 3]->Position(), points[k % 3]->Rotation())) << k;
    }
}

// A squad reuses one list for its slots: filling it again replaces what a
// bigger evaluation left in it, for both kinds (a hollow grid's interior too).
TEST(UnitsFormations, EvaluatingIntoAUsedListReplacesItsSlots) {
    FormationScene scene;
    scene.Formation.Hollow = true;
    scene.Formation.MinMaxRotationAngle = {0.0f, 0.0f};  // no random facing, so the slots compare equal
    StaticPointsUnitsFormation points({&scene.Center});
    const IUnitsFormation* formations[] = {&scene.Formation, &points};
    for (const IUnitsFormation* formation : formations) {
        std::vector<Waypoint> slots;
        formation->EvaluatePoints(16, slots);
        ASSERT_EQ(slots.size(), 16u);
        // After the 16 slots, 9 shrinks the list, 0 empties it and 4 fills it again from empty.
        for (int amount : {9, 0, 4}) {
            SCOPED_TRACE(amount);
            formation->EvaluatePoints(amount, slots);
            std::vector<Waypoint> fresh = formation->EvaluatePoints(amount);
            ASSERT_EQ(slots.size(), fresh.size());
            for (std::size_t k = 0; k < slots.size(); ++k) {
                ExpectNear(slots[k].Position, fresh[k].Position);
            }
        }
    }
}
