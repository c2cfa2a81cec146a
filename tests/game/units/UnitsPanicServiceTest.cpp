/*
 * Asks the panic service of a test World two things: whether a unit is in panic, and which point
 * it runs to. Each test places the missile by hand, passes its own radius, angle range and
 * distance factor, and calls the service directly, so no frame is run. Equal angle limits pin the
 * turn, which makes the run point computable by hand.
 */
#include <gtest/gtest.h>

#include "game/units/UnitsTestWorld.h"

using namespace Volley;
using UnitsTest::World;

TEST(UnitsPanicService, PanicNeedsAnActiveMissileWithinTheRadiusAndAKindThatPanics) {
    const UnitConfig fearless(3.0f, 6.0f, 0.2f, 2.0f, 5, 10, true);
    struct Case {
        const char* Name;
        bool Active;
        float Radius;
        bool IgnorePanic;
        bool Panics;
    };
    const Case cases[] = {
        {"exactly at the radius", true, 6.0f, false, true},
        {"just outside", true, 5.9f, false, false},
        {"missile not active", false, 100.0f, false, false},
        {"kind ignores panic", true, 100.0f, true, false},
    };
    for (const auto& c : cases) {
        World world(UnitsTest::Ground(), UnitsPanicServiceConfig(c.Radius, {0.0f, 0.0f}, 2.0f));
        auto& unit =
            world.AddUnit({0.0f, 0.0f, 0.0f}, 0.0f, c.IgnorePanic ? fearless : UnitsTest::Rifleman());
        // The missile hangs 6 m straight above the unit, so height counts towards the radius: 6.0
        // still panics and 5.9 does not.
        world.Missile->SetPosition({0.0f, 6.0f, 0.0f});
        world.Missile->SetActive(c.Active);
        EXPECT_EQ(world.Panic->IsUnitInPanic(unit), c.Panics) << c.Name;
    }
}

TEST(UnitsPanicService, TheRunPointLiesAwayFromTheMissileScaledByTheHorizontalDistance) {
    // No mesh near the run points, so they come back unsnapped.
    Engine::NavMeshBuildInput farGround;
    farGround.AddGroundPlane({200.0f, 0.0f, 200.0f}, 10.0f, 10.0f);
    struct Case {
        float Angle;
        Engine::Vector3 Expected;
    };
    const Case cases[] = {
        {0.0f, {9.0f, 0.0f, 12.0f}},
        {90.0f, {3.0f + 8.0f, 0.0f, 4.0f - 6.0f}},  // away (3, 0, 4) turned to (4, 0, -3)
    };
    for (const auto& c : cases) {
        // The missile at height 10 leaves the horizontal offset (3, 0, 4), 5 m long. Times 2 it is
        // (6, 0, 8), which added to the unit's spot gives (9, 0, 12).
        World world(farGround, UnitsPanicServiceConfig(5.0f, {c.Angle, c.Angle}, 2.0f));
        auto& unit = world.AddUnit({3.0f, 0.0f, 4.0f});
        world.Missile->SetPosition({0.0f, 10.0f, 0.0f});
        Engine::Vector3 point = world.Panic->GetUnitPanicPoint(unit);
        EXPECT_NEAR(point.x, c.Expected.x, 1e-4f) << c.Angle;
        EXPECT_NEAR(point.y, c.Expected.y, 1e-4f) << c.Angle;
        EXPECT_NEAR(point.z, c.Expected.z, 1e-4f) << c.Angle;
    }
}

TEST(UnitsPanicService, AUnitRightBelowTheMissileRunsToItsOwnSnappedSpot) {
    World world(UnitsTest::Ground(), UnitsPanicServiceConfig(5.0f, {-90.0f, 90.0f}, 2.0f));
    auto& unit = world.AddUnit({2.0f, 0.0f, 2.0f});
    // No horizontal offset is left to scale or turn, so the wide angle range cannot move the
    // point.
    world.Missile->SetPosition({2.0f, 3.0f, 2.0f});
    Engine::Vector3 point = world.Panic->GetUnitPanicPoint(unit);
    EXPECT_NEAR(UnitsTest::GroundDistance(point, {2.0f, 0.0f, 2.0f}), 0.0f, 0.05f);
    EXPECT_NEAR(point.y, 0.0f, 0.3f);
}

TEST(UnitsPanicService, ARunPointOffTheGroundIsPulledOntoItsEdge) {
    // A 20 m square of ground; the unit at x = 8 runs 8 m further out, to x = 16.
    World world(UnitsTest::Ground(20.0f), UnitsPanicServiceConfig(5.0f, {0.0f, 0.0f}, 1.0f));
    auto& unit = world.AddUnit({8.0f, 0.0f, 0.0f});
    world.Missile->SetPosition({0.0f, 4.0f, 0.0f});
    Engine::Vector3 point = world.Panic->GetUnitPanicPoint(unit);
    // The ground ends at x = 10, so the point at 16 has to come back by about 6 m.
    EXPECT_GT(point.x, 9.0f);
    EXPECT_LE(point.x, 10.0f);
    EXPECT_NEAR(point.z, 0.0f, 0.3f);
    EXPECT_NEAR(point.y, 0.0f, 0.3f);
}
