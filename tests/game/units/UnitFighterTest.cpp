/*
 * Tests UnitFighter on its own, with no unit states around it. StartFight hands it the enemies and
 * a duration, GetTargetUnit draws a living enemy at random, and UpdateTarget publishes such a draw
 * through Target. The world only supplies units to aim at, and no test here steps a frame. The
 * fighter reads the enemy list live, so each list is declared before the fighter and outlives it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/units/UnitList.h"
#include "game/units/UnitsTestWorld.h"
#include "units/UnitFighter.h"

using namespace Volley;
using UnitsTest::World;

TEST(UnitFighter, NoLivingEnemyGivesNoTargetAndASingleOneIsAlwaysChosen) {
    World world;
    auto& a = world.AddUnit({0.0f, 0.0f, 0.0f});
    auto& b = world.AddUnit({2.0f, 0.0f, 0.0f});
    UnitsTest::UnitList enemies;
    UnitFighter fighter;
    fighter.StartFight(UnitSequence(enemies), 3.0f);
    EXPECT_EQ(fighter.GetTargetUnit(), nullptr);  // empty

    enemies = {&a, &b};
    a.Dead();
    b.Dead();
    fighter.UpdateTarget();
    EXPECT_FALSE(fighter.Target.Value());  // all dead

    auto& c = world.AddUnit({4.0f, 0.0f, 0.0f});
    enemies.push_back(&c);  // the sequence is live: it sees the new element
    // The draw is random and two of the three listed units are dead, so a single hit could be
    // luck; ten in a row show that the dead are left out.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(fighter.GetTargetUnit(), &c);
    }
}

TEST(UnitFighter, TargetsAreDrawnAmongTheLivingOnly) {
    World world;
    UnitsTest::UnitList enemies;
    for (int i = 0; i < 4; ++i) {
        enemies.push_back(&world.AddUnit({static_cast<float>(i), 0.0f, 0.0f}));
    }
    enemies[1]->Dead();
    UnitFighter fighter;
    fighter.StartFight(UnitSequence(enemies), 1.0f);
    std::set<MilitantUnit*> drawn;
    // With three living enemies, 100 fair draws miss a given one with a chance of (2/3)^100, about
    // 2e-18, so the exact set can be expected without a fixed seed.
    for (int i = 0; i < 100; ++i) {
        drawn.insert(fighter.GetTargetUnit());
    }
    EXPECT_EQ(drawn, (std::set<MilitantUnit*>{enemies[0], enemies[2], enemies[3]}));
}

TEST(UnitFighter, StartFightAgainReplacesEnemiesAndDurationWithoutANewFightingValue) {
    World world;
    auto& a = world.AddUnit({0.0f, 0.0f, 0.0f});
    auto& b = world.AddUnit({2.0f, 0.0f, 0.0f});
    UnitsTest::UnitList first{&a};
    UnitsTest::UnitList second{&b};
    UnitFighter fighter;
    std::vector<bool> fighting;
    auto s = fighter.IsFighting().Subscribe([&](bool v) { fighting.push_back(v); });
    fighter.StartFight(UnitSequence(first), 3.0f);
    fighter.StartFight(UnitSequence(second), 5.0f);
    // The false is the current value, handed over on subscribing. The second StartFight finds the
    // flag already true and so adds no entry.
    EXPECT_EQ(fighting, (std::vector<bool>{false, true}));
    EXPECT_EQ(fighter.FightDuration, 5.0f);
    EXPECT_EQ(fighter.GetTargetUnit(), &b);
}

TEST(UnitFighter, DrawingTheSameTargetAgainPublishesNothing) {
    World world;
    auto& a = world.AddUnit({0.0f, 0.0f, 0.0f});
    UnitsTest::UnitList enemies{&a};
    UnitFighter fighter;
    fighter.StartFight(UnitSequence(enemies), 1.0f);
    int published = 0;
    auto s = fighter.Target.Subscribe([&](const Engine::Ref<MilitantUnit>&) { ++published; });
    fighter.UpdateTarget();
    fighter.UpdateTarget();
    EXPECT_EQ(published, 2);  // the empty start, then a once
    EXPECT_TRUE(fighter.Target.Value().Is(&a));
}
