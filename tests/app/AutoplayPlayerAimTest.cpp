// How the built-in player weighs a strike: value over crowd size, chains of
// explosive props, and its own units kept out of the blast.
#include <gtest/gtest.h>

#include <vector>

#include "app/AutoplayPlayerAim.h"

namespace {

using Engine::Vector3;
using Volley::AutoplayPlayerAim;

constexpr float Radius = 6.0f;

// A square of `count` units around `centre`, `spacing` apart.
void AddSquad(AutoplayPlayerAim& aim, bool enemy, const Vector3& centre, int count, float value,
              float spacing = 1.5f) {
    const int side = count <= 1 ? 1 : (count <= 4 ? 2 : 3);
    for (int i = 0; i < count; ++i) {
        const Vector3 position = centre + Vector3((i % side - (side - 1) * 0.5f) * spacing, 0.0f,
                                                  (i / side - (side - 1) * 0.5f) * spacing);
        if (enemy) {
            aim.AddEnemy(position, value);
        } else {
            aim.AddOwn(position, value);
        }
    }
}

AutoplayPlayerAim::Strike Best(const AutoplayPlayerAim& aim) {
    std::vector<AutoplayPlayerAim::Strike> candidates;
    aim.Candidates(Radius, candidates);
    EXPECT_FALSE(candidates.empty());
    return candidates.empty() ? AutoplayPlayerAim::Strike{} : candidates.front();
}

TEST(AutoplayPlayerAim, PrefersTheCostliestGroupToTheBiggestCrowd) {
    struct Case {
        const char* Name;
        int CrowdSize;
        float CrowdPrice;
        int GroupSize;
        float GroupPrice;
        bool GroupWins;
    };
    const Case cases[] = {
        {"nine riflemen against two officers", 9, 100.0f, 2, 500.0f, true},
        {"eight riflemen against one tank", 8, 100.0f, 1, 1500.0f, true},
        {"nine shotgunners against two riflemen", 9, 140.0f, 2, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AutoplayPlayerAim aim;
        const Vector3 crowd(-15.0f, 0.0f, 10.0f);
        const Vector3 group(15.0f, 0.0f, 10.0f);
        AddSquad(aim, true, crowd, c.CrowdSize, c.CrowdPrice);
        AddSquad(aim, true, group, c.GroupSize, c.GroupPrice);
        const AutoplayPlayerAim::Strike best = Best(aim);
        const Vector3 expected = c.GroupWins ? group : crowd;
        EXPECT_LT(Engine::Math::Distance(best.Point, expected), 3.0f);
        EXPECT_FLOAT_EQ(best.EnemyValue,
                        c.GroupWins ? c.GroupSize * c.GroupPrice : c.CrowdSize * c.CrowdPrice);
    }
}

TEST(AutoplayPlayerAim, CountsWhatAChainOfPropsReaches) {
    AutoplayPlayerAim aim;
    // Two cheap riflemen by a barrel; the barrel reaches a second one, which
    // reaches a costly squad far out of the missile's own reach.
    aim.AddEnemy({0.0f, 0.0f, 0.0f}, 100.0f);
    aim.AddEnemy({1.0f, 0.0f, 0.0f}, 100.0f);
    aim.AddExplodable({3.0f, 0.0f, 0.0f}, 6.0f);
    aim.AddExplodable({8.5f, 0.0f, 0.0f}, 6.0f);
    AddSquad(aim, true, {13.0f, 0.0f, 0.0f}, 3, 400.0f, 1.0f);
    // A lone expensive unit elsewhere, worth more than the squad alone.
    aim.AddEnemy({-30.0f, 0.0f, 0.0f}, 1000.0f);

    const AutoplayPlayerAim::Strike chain = aim.Evaluate({0.5f, 0.0f, 0.0f}, Radius);
    EXPECT_FLOAT_EQ(chain.EnemyValue, 200.0f + 1200.0f);
    // A blast that misses the first barrel sets nothing off.
    EXPECT_FLOAT_EQ(aim.Evaluate({-4.0f, 0.0f, 0.0f}, Radius).EnemyValue, 200.0f);

    const AutoplayPlayerAim::Strike best = Best(aim);
    EXPECT_FLOAT_EQ(best.EnemyValue, 1400.0f);
    EXPECT_GT(best.Point.x, -10.0f);
}

TEST(AutoplayPlayerAim, ABiggerBlastReachesFurtherThanTheMissileOne) {
    // A fuel tank's blast is wider than the missile's: the chain is one way.
    AutoplayPlayerAim aim;
    aim.AddExplodable({0.0f, 0.0f, 0.0f}, 9.0f);
    aim.AddEnemy({7.5f, 0.0f, 0.0f}, 400.0f);
    EXPECT_FLOAT_EQ(aim.Evaluate({-4.0f, 0.0f, 0.0f}, Radius).EnemyValue, 400.0f);
    EXPECT_FLOAT_EQ(aim.Evaluate({7.5f, 0.0f, 0.0f}, Radius).EnemyValue, 400.0f);
    EXPECT_FLOAT_EQ(aim.Evaluate({-7.0f, 0.0f, 0.0f}, Radius).EnemyValue, 0.0f);
}

TEST(AutoplayPlayerAim, ABodyIsCaughtWhereverTheBlastReachesIt) {
    // A tank's hull reaches 1.6 m from its middle; a soldier's body 0.35 m.
    AutoplayPlayerAim aim;
    aim.AddEnemy({0.0f, 0.0f, 0.0f}, 1500.0f, 1.6f);
    aim.AddEnemy({20.0f, 0.0f, 0.0f}, 100.0f, 0.35f);
    EXPECT_FLOAT_EQ(aim.Evaluate({6.8f, 0.0f, 0.0f}, Radius).EnemyValue, 1500.0f);
    EXPECT_FLOAT_EQ(aim.Evaluate({13.2f, 0.0f, 0.0f}, Radius).EnemyValue, 0.0f);
    // Own bodies count the same way, with the safety margin on top.
    aim.AddOwn({-10.0f, 0.0f, 0.0f}, 1500.0f, 1.6f);
    EXPECT_FLOAT_EQ(aim.Evaluate({0.0f, 0.0f, 0.0f}, Radius).OwnValue, 1500.0f);
}

TEST(AutoplayPlayerAim, KeepsOwnUnitsOutOfTheBlast) {
    AutoplayPlayerAim aim;
    // The biggest crowd has two of our own men at its near edge.
    const Vector3 crowd(0.0f, 0.0f, 10.0f);
    AddSquad(aim, true, crowd, 9, 100.0f);
    aim.AddOwn(crowd + Vector3(-0.5f, 0.0f, -2.0f), 180.0f);
    aim.AddOwn(crowd + Vector3(0.5f, 0.0f, -2.0f), 180.0f);
    // A smaller group stands clear.
    AddSquad(aim, true, {25.0f, 0.0f, 10.0f}, 4, 100.0f);

    const AutoplayPlayerAim::Strike atCrowd = aim.Evaluate(crowd, Radius);
    EXPECT_FLOAT_EQ(atCrowd.OwnValue, 360.0f);
    EXPECT_LT(atCrowd.Score, 0.0f);

    const AutoplayPlayerAim::Strike best = Best(aim);
    EXPECT_FLOAT_EQ(best.OwnValue, 0.0f);
    EXPECT_GE(best.EnemyValue, 400.0f);
}

TEST(AutoplayPlayerAim, OwnUnitsCaughtByAChainCountToo) {
    AutoplayPlayerAim aim;
    aim.AddEnemy({0.0f, 0.0f, 0.0f}, 300.0f);
    aim.AddExplodable({2.0f, 0.0f, 0.0f}, 6.0f);
    aim.AddOwn({9.0f, 0.0f, 0.0f}, 180.0f);
    const AutoplayPlayerAim::Strike strike = aim.Evaluate({0.0f, 0.0f, 0.0f}, Radius);
    EXPECT_FLOAT_EQ(strike.OwnValue, 180.0f);
    EXPECT_FLOAT_EQ(strike.Score, 300.0f - AutoplayPlayerAim::OwnUnitWeight * 180.0f);
}

TEST(AutoplayPlayerAim, NothingLeftToHitGivesNoCandidate) {
    AutoplayPlayerAim aim;
    aim.AddOwn({0.0f, 0.0f, 0.0f}, 180.0f);
    std::vector<AutoplayPlayerAim::Strike> candidates;
    aim.Candidates(Radius, candidates);
    EXPECT_TRUE(candidates.empty());
}

}  // namespace
