/*
 * These tests set up two sides of units with given powers in a BalanceWorld and check what the
 * balance service derives from them. The first two ask the service directly; the last two let it
 * observe the sides, kill units and step frames. A death does not change the factor at once: the
 * new value appears when the next frame runs, so each of those checks needs a RunFrame after the
 * deaths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "game/economy/BalanceWorld.h"
#include "levels/LevelUnits.h"

using namespace Volley;
using EconomyTest::BalanceWorld;

TEST(UnitsBalanceService, FactorAndPowersByTheLivingUnitsOfEachSide) {
    struct Case {
        std::vector<int> Enemy;
        std::vector<int> Player;
        // Player power over the power of both sides: 10 against 20 and 10 gives 10 / 40 = 0.25. An
        // empty field gives 0 instead of dividing by zero.
        float Factor;
        // Equal sides count as true (10 against 4 + 6), but an empty field, whose factor is 0,
        // counts as false.
        bool PlayerMorePowerful;
        int64_t Difference;
        // In each row this equals the smaller of the two sums, so it is 0 as soon as one side is
        // empty.
        int64_t MaxPowerLeft;
    };
    const Case cases[] = {
        {{}, {}, 0.0f, false, 0, 0},
        {{10}, {}, 0.0f, false, 10, 0},
        {{}, {5}, 1.0f, true, 5, 0},
        {{10}, {4, 6}, 0.5f, true, 0, 10},
        {{20, 10}, {10}, 0.25f, false, 20, 10},
        // Sums past the largest int: 4e9 against 5e9.
        {{2000000000, 2000000000},
         {1000000000, 1000000000, 1000000000, 1000000000, 1000000000},
         5.0f / 9.0f,
         true,
         1000000000,
         4000000000},
    };
    for (const auto& c : cases) {
        BalanceWorld world;
        world.Fill(world.Enemy, c.Enemy);
        world.Fill(world.Player, c.Player);
        // Nothing observes the sides here, so the factor has to be brought up to date by hand.
        world.Balance.UpdateFactor();
        SCOPED_TRACE(testing::Message() << "factor " << c.Factor);
        EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), c.Factor);
        EXPECT_EQ(world.Balance.IsPlayerMorePowerful(), c.PlayerMorePowerful);
        EXPECT_EQ(world.Balance.PowerDifference(), c.Difference);
        EXPECT_EQ(world.Balance.GetMaxPowerLeft(), c.MaxPowerLeft);
        EXPECT_EQ(world.Balance.AllEnemiesDead(), c.Enemy.empty());
        EXPECT_EQ(world.Balance.AllplayersDead(), c.Player.empty());
    }
}

TEST(UnitsBalanceService, SidesCountLivingUnitsNotPower) {
    BalanceWorld world;
    // Living units of power 0 tell a count of units from a sum of powers: the sum is 0 from the
    // start, yet the side is not dead.
    auto enemies = world.Fill(world.Enemy, {0, 0});
    world.Fill(world.Player, {3});
    EXPECT_FALSE(world.Balance.AllEnemiesDead());
    enemies[0]->Dead();
    enemies[1]->Dead();
    EXPECT_TRUE(world.Balance.AllEnemiesDead());
    EXPECT_FALSE(world.Balance.AllplayersDead());
}

TEST(UnitsBalanceService, ObservingRecomputesOnceAtTheEndOfEachFrameWithDeaths) {
    BalanceWorld world;
    auto enemies = world.Fill(world.Enemy, std::vector<int>(10, 3));
    world.Fill(world.Player, {10});
    std::vector<float> levelFactors;
    auto level = world.Balance.LevelFactor.Subscribe([&](const float& f) { levelFactors.push_back(f); });
    world.Balance.StartObserve();
    // Current at once, so nothing shows the level before for a frame.
    EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), 0.25f);
    EXPECT_EQ(levelFactors, (std::vector<float>{0.25f}));
    world.App.RunFrame();
    EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), 0.25f);

    // Count recomputations through a factor that a recomputation changes back.
    int recomputations = 0;
    // A share lies between 0 and 1, so -1 cannot be the result of a recomputation.
    world.Balance.PlayerToEnemyFactor.SetValue(-1.0f);
    auto r = world.Balance.PlayerToEnemyFactor.Subscribe([&](const float& f) {
        // Writing -1 back calls this subscriber again; the check ends that recursion and keeps the
        // write from being counted.
        if (f != -1.0f) {
            ++recomputations;
            world.Balance.PlayerToEnemyFactor.SetValue(-1.0f);
        }
    });
    for (MilitantUnit* enemy : enemies) {
        enemy->Dead();  // ten deaths in one frame
    }
    EXPECT_EQ(world.Balance.PlayerToEnemyFactor.Value(), -1.0f);
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);  // no deaths, no recomputation
    world.Balance.FinishObserve();
    // Observation has ended, so neither this call nor the frame after it may raise the count.
    world.Fill(world.Player, {});
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);
}

TEST(UnitsBalanceService, ObservingRecomputesWhenEitherSideLosesAUnit) {
    struct Case {
        const char* Dying;
        bool Player;
        // Both start at 20 / 30. Losing an own soldier leaves 10 / 20 = 0.5, losing the enemy
        // leaves 20 / 20 = 1.
        float Factor;
    };
    // Enemy 10 against player 10 and 10; one death each way.
    for (const Case c : {Case{"an own soldier", true, 0.5f}, Case{"an enemy", false, 1.0f}}) {
        SCOPED_TRACE(c.Dying);
        BalanceWorld world;
        auto enemies = world.Fill(world.Enemy, {10});
        auto players = world.Fill(world.Player, {10, 10});
        world.Balance.StartObserve();
        world.App.RunFrame();
        ASSERT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), 2.0f / 3.0f);
        (c.Player ? players : enemies).front()->Dead();
        world.App.RunFrame();
        EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), c.Factor);
    }
}
