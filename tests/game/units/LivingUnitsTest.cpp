/*
 * Checks that LivingUnits draws at random among the units alive at the moment of the draw, even
 * when its copied list is older than a death.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "game/units/UnitList.h"
#include "game/units/UnitsTestWorld.h"
#include "units/LivingUnits.h"

using namespace Volley;
using UnitsTest::World;

TEST(LivingUnits, DrawsOnlyTheLivingEvenWhenTheyDiedAfterTheCopyAndNoneWhenAllAreDead) {
    World world;
    UnitsTest::UnitList units;
    for (int i = 0; i < 4; ++i) {
        units.push_back(&world.AddUnit({static_cast<float>(i), 0.0f, 0.0f}));
    }
    units[0]->Dead();
    LivingUnits living{UnitSequence(units)};
    living.Rebuild();
    EXPECT_EQ(std::vector<MilitantUnit*>(living.Units().begin(), living.Units().end()),
              (std::vector<MilitantUnit*>{units[1], units[2], units[3]}));
    // No Rebuild follows, so the draws start from a copy made while this unit was alive.
    units[2]->Dead();  // after the copy
    Engine::Random random(4);
    std::map<MilitantUnit*, int> drawn;
    for (int i = 0; i < 3000; ++i) {
        ++drawn[living.Pick(random)];
    }
    ASSERT_EQ(drawn.size(), 2u);
    // Uniform over the two living ones, whether or not the draw hit the dead one first.
    EXPECT_NEAR(drawn[units[1]], 1500, 150);
    // Passing a dead hit on to a fixed neighbour would give about 1000 and 2000, far outside the
    // 150 allowed.
    EXPECT_NEAR(drawn[units[3]], 1500, 150);
    units[1]->Dead();
    units[3]->Dead();
    EXPECT_EQ(living.Pick(random), nullptr);
    EXPECT_TRUE(living.Units().empty());
}
