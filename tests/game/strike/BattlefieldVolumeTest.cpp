/*
 * Checks the box built around a battlefield from two settings, the optional ground bounds and the
 * spawn point. One test compares whole boxes, the other probes points on and just beyond the
 * faces.
 */
#include "strike/BattlefieldVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using Engine::Bounds;
using Engine::Vector3;
using Volley::BattlefieldVolume;

TEST(BattlefieldVolume, WidensTheGroundAndTheSpawnPointAndRisesAboveTheHigherOfThem) {
    const BattlefieldVolume tuning{25.0f, 40.0f};
    struct Case {
        const char* Name;
        std::optional<Bounds> Ground;
        Vector3 Spawn;
        Bounds Volume;
    };
    // The first setting widens the sides and the bottom; the second is added above the higher of
    // ground and spawn. In the first case z starts at min(-35, -45) - 25 = -70 and the top is
    // max(0, 30) + 40 = 70.
    const Bounds field{{-35.0f, 0.0f, -35.0f}, {35.0f, 0.0f, 35.0f}};
    const Case cases[] = {
        // The shipped first level: spawn 10 m behind the ground, 30 m up.
        {"spawn behind the ground",
         field,
         {0.0f, 30.0f, -45.0f},
         {{-60.0f, -25.0f, -70.0f}, {60.0f, 70.0f, 60.0f}}},
        {"spawn over the ground",
         field,
         {0.0f, 10.0f, 0.0f},
         {{-60.0f, -25.0f, -60.0f}, {60.0f, 50.0f, 60.0f}}},
        {"hill above the spawn",
         Bounds{{-10.0f, 0.0f, -10.0f}, {10.0f, 50.0f, 10.0f}},
         {0.0f, 30.0f, -5.0f},
         {{-35.0f, -25.0f, -35.0f}, {35.0f, 90.0f, 35.0f}}},
        {"no ground", std::nullopt, {5.0f, 30.0f, -45.0f}, {{-20.0f, 5.0f, -70.0f}, {30.0f, 70.0f, -20.0f}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tuning.Around(c.Ground, c.Spawn), c.Volume) << c.Name;
    }
}

TEST(BattlefieldVolume, HoldsItsFacesButNoPointBeyondThem) {
    const Bounds volume = BattlefieldVolume{5.0f, 10.0f}.Around(std::nullopt, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(volume.Contains({0.0f, 0.0f, 0.0f}));
    // A corner, so it lies on three faces at once.
    EXPECT_TRUE(volume.Contains({5.0f, 10.0f, -5.0f}));
    for (const Vector3& outside :
         {Vector3(5.01f, 0.0f, 0.0f), Vector3(0.0f, -5.01f, 0.0f), Vector3(0.0f, 10.01f, 0.0f),
          Vector3(0.0f, 0.0f, -5.01f), Vector3(std::nanf(""), 0.0f, 0.0f)}) {
        EXPECT_FALSE(volume.Contains(outside)) << outside.x << ", " << outside.y << ", " << outside.z;
    }
}
