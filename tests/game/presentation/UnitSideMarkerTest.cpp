// The shipped units wear their army's colours, the power bar's blue and red.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"

using namespace Engine;
using namespace Volley;

namespace {

const Color PlayerBlue{58.0f / 255.0f, 134.0f / 255.0f, 224.0f / 255.0f};
const Color EnemyRed{216.0f / 255.0f, 68.0f / 255.0f, 58.0f / 255.0f};

// A missing part fails the test but does not end it: black is returned, which is far from both
// army colours, so the remaining units are still checked.
Color ColourOf(MilitantUnit& unit, const std::string& path) {
    Transform* part = unit.GetTransform().Find(path);
    EXPECT_NE(part, nullptr) << unit.GetGameObject().Name() << ": " << path;
    return part != nullptr ? part->GetGameObject().GetComponent<MeshRenderer>()->GetMaterial().GetColor(
                                 Material::BaseColorId)
                           : Color::Black();
}

void ExpectNear(const Color& a, const Color& b, const std::string& what) {
    EXPECT_NEAR(a.R, b.R, 0.01f) << what;
    EXPECT_NEAR(a.G, b.G, 0.01f) << what;
    EXPECT_NEAR(a.B, b.B, 0.01f) << what;
}

}  // namespace

TEST(UnitSideMarker, EachArmyWearsItsColourAndADeadUnitLosesItsRing) {
    LevelsTest::ShippedLevelWorld world(0);
    world.game->Start();
    Level& level = *world.CurrentLevel();
    std::vector<MilitantUnit*> enemies;
    level.EnemyLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) { enemies.push_back(&unit); });
    // Two are needed because the first is blown up and the second stays alive for comparison. The
    // test stops here if there are fewer, as both are indexed below.
    ASSERT_GE(enemies.size(), 2u);
    for (MilitantUnit* unit : enemies) {
        ExpectNear(ColourOf(*unit, "Model/Head/Helmet"), EnemyRed, "enemy helmet");
        ExpectNear(ColourOf(*unit, "Model/SideRing"), EnemyRed, "enemy ring");
    }
    level.PlayerLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        ExpectNear(ColourOf(unit, "Model/Head/Helmet"), PlayerBlue, "player helmet");
    });

    enemies[0]->Explode({});
    world.Run(0.1f);
    // Find still returns the ring after it is switched off, and ActiveSelf reads the ring's own
    // flag, so an inactive parent would not satisfy this check.
    EXPECT_FALSE(enemies[0]->GetTransform().Find("Model/SideRing")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(enemies[1]->GetTransform().Find("Model/SideRing")->GetGameObject().ActiveSelf());
}
