/*
 * Pins down the small helpers that unit code leans on: filters over boolean streams, replacing a
 * height, picking a random element, snapping a point to the navigation mesh and copying explosion
 * data. The tests are independent of each other and need no running world. Only the mesh test sets
 * up an EngineContext, because the helper finds its mesh through the context.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/rx/ReactiveProperty.h"
#include "explosions/ExplosionData.h"
#include "game/units/UnitsTestWorld.h"
#include "units/ArrayExtensions.h"
#include "units/NavMeshExtensions.h"
#include "units/StreamExtensions.h"
#include "units/VectorExtensions.h"

using namespace Volley;

TEST(StreamExtensions, WhenTrueAndWhenFalsePassOnlyTheirValueIncludingTheCurrentOneAndRepeats) {
    Engine::ReactiveProperty<bool> flag{true};
    std::vector<bool> trues;
    std::vector<bool> falses;
    auto t = StreamExtensions::WhenTrue(flag).Subscribe([&](bool v) { trues.push_back(v); });
    auto f = StreamExtensions::WhenFalse(flag).Subscribe([&](bool v) { falses.push_back(v); });
    EXPECT_EQ(trues, std::vector<bool>{true});
    EXPECT_TRUE(falses.empty());
    flag.SetValue(false);
    flag.SetValue(true);
    flag.SetValueAndForceNotify(true);  // a plain filter keeps repeats
    // The three entries are the value present on subscribing, the change back from false, and the
    // forced notification of a value that was already true.
    EXPECT_EQ(trues, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(falses, std::vector<bool>{false});
}

TEST(VectorExtensions, ResetYReplacesOnlyTheHeight) {
    EXPECT_EQ(VectorExtensions::ResetY({1.0f, 2.0f, 3.0f}, 0.0f), Engine::Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(VectorExtensions::ResetY({-4.0f, 0.0f, 5.0f}, 7.5f), Engine::Vector3(-4.0f, 7.5f, 5.0f));
}

TEST(ArrayExtensions, RandomElementOfOneIsThatElementAndOfManyReachesEveryIndex) {
    // A fixed seed gives the same draws on each run, so the check that all four indices turn up
    // cannot fail by chance.
    Engine::Random::Shared().Seed(3);
    const std::vector<int> one{42};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ArrayExtensions::RandomElement(one), 42);
    }
    const std::vector<int> many{0, 1, 2, 3};
    std::vector<bool> seen(4, false);
    for (int i = 0; i < 200; ++i) {
        int value = ArrayExtensions::RandomElement(many);
        // These stop the test at once, because the value is used as an index into seen right after
        // them.
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 4);  // the upper end is excluded
        seen[static_cast<std::size_t>(value)] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(4, true));
}

TEST(NavMeshExtensions, SampleToNavMeshSnapsNearPointsAndKeepsFarOnes) {
    Engine::NavMesh mesh(UnitsTest::Ground(20.0f));  // -10..10 on x and z
    Engine::EngineContext context;
    context.Provide(mesh);
    struct Case {
        Engine::Vector3 Point;
        bool Snapped;
    };
    // The cases bracket the search distance without fixing it. The mesh ends at x = 10, so the
    // point at 15 is 5 m off and still snaps, while 25 m above or 30 m beside the mesh is out of
    // reach.
    const Case cases[] = {
        {{2.0f, 0.0f, 3.0f}, true},    // on the mesh
        {{2.0f, 4.0f, 3.0f}, true},    // above it
        {{15.0f, 0.0f, 0.0f}, true},   // 5 m beside it
        {{40.0f, 0.0f, 0.0f}, false},  // 30 m away
        {{0.0f, 25.0f, 0.0f}, false},  // far above
    };
    for (const auto& c : cases) {
        Engine::Vector3 result =
            NavMeshExtensions::SampleToNavMesh(context, c.Point, Engine::NavMesh::AllAreas);
        if (c.Snapped) {
            EXPECT_NEAR(result.y, 0.0f, 0.3f) << c.Point.x << "," << c.Point.y << "," << c.Point.z;
            // The point at x = 15 is pulled back to the edge, so x is checked against the mesh's
            // extent, with some room for rounding, and not against the input.
            EXPECT_LE(std::abs(result.x), 10.01f);
            EXPECT_NEAR(result.z, c.Point.z, 0.3f);
        } else {
            // When nothing is found the input comes back unaltered, so exact equality is right
            // here.
            EXPECT_EQ(result, c.Point);
        }
    }
    // No allowed area near: the point itself.
    Engine::Vector3 point{1.0f, 0.0f, 1.0f};
    EXPECT_EQ(NavMeshExtensions::SampleToNavMesh(context, point, 1 << 5), point);
    // A context that provides no mesh ends the same way: the caller gets its own point back.
    EXPECT_EQ(NavMeshExtensions::SampleToNavMesh(Engine::EngineContext(), point, Engine::NavMesh::AllAreas),
              point);
}

TEST(ExplosionData, ACopyWithANewPointLeavesTheAuthoredValueAlone) {
    const ExplosionData authored{{1.0f, 2.0f, 3.0f}, 4.0f, 500.0f, 1.5f};
    ExplosionData copy = authored;
    copy.Point = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(authored.Point, Engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.Radius, 4.0f);
    // Default data is all zeros, the value the UnitLiveStatus tests compare with to show that no
    // explosion was stored.
    EXPECT_EQ(ExplosionData{}, (ExplosionData{{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f}));
}
