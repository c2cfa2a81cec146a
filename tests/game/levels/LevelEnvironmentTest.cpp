/*
 * Checks that draining a level's colour reaches what belongs to it and nothing else. Saturation is
 * set through one LevelEnvironment and read back from the materials of the renderers below it,
 * from a renderer outside it, and from the scene's fog settings. The last test does the same on a
 * shipped level, then builds a level again to show that the drain did not leak into what the
 * levels share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/LevelEnvironment.h"

using namespace Engine;
using namespace Volley;

namespace {

float SaturationOf(const MeshRenderer& renderer) {
    return renderer.SharedMaterial()->GetFloat("_Saturation");
}

}  // namespace

// Renderers at every depth below the environment, one of them inactive, all
// sharing one material with a renderer outside it.
TEST(LevelEnvironment, SetSaturationReachesNestedRenderersOnTheirOwnMaterials) {
    Scene scene;
    auto shared = std::make_shared<Material>("Shared");
    auto& environment = scene.CreateGameObject("Environment");
    auto& drain = environment.AddComponent<LevelEnvironment>();
    std::vector<MeshRenderer*> inside;
    Transform* parent = &environment.GetTransform();
    // Each part becomes the parent of the next, so the renderers sit one to four levels below the
    // environment and the hidden one five. A search of direct children alone would find just the
    // first.
    for (int depth = 0; depth < 4; ++depth) {
        auto& object = scene.CreateGameObject("Part", parent);
        inside.push_back(&object.AddComponent<MeshRenderer>(nullptr, shared));
        parent = &object.GetTransform();
    }
    auto& hidden = scene.CreateGameObject("Hidden", parent);
    hidden.SetActive(false);
    inside.push_back(&hidden.AddComponent<MeshRenderer>(nullptr, shared));
    auto& outside = scene.CreateGameObject("Outside").AddComponent<MeshRenderer>(nullptr, shared);

    drain.SetSaturation(0.25f);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        EXPECT_FLOAT_EQ(SaturationOf(*inside[i]), 0.25f) << "depth " << i;
        EXPECT_TRUE(inside[i]->HasOwnMaterial()) << "depth " << i;
    }
    // The outside renderer and the shared material still read 1, which holds only if the renderers
    // inside were given copies before the value was written.
    EXPECT_FLOAT_EQ(SaturationOf(outside), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Saturation"), 1.0f);
    // The drain can be undone, and the inactive renderer, last in the list, follows it back too.
    drain.SetSaturation(1.0f);
    EXPECT_FLOAT_EQ(SaturationOf(*inside.back()), 1.0f);
}

TEST(LevelEnvironment, TheScenesFogFollowsTheDrain) {
    Scene scene;
    auto& look = scene.CreateGameObject("Sun").AddComponent<RenderEnvironment>();
    auto& drain = scene.CreateGameObject("Environment").AddComponent<LevelEnvironment>();
    // The fog drain is one minus the saturation, held at zero from below: 0.1 gives 0.9, while 1.5
    // gives 0 and not -0.5.
    for (const auto& [saturation, fogDrain] :
         {std::pair{0.1f, 0.9f}, std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{1.5f, 0.0f}}) {
        drain.SetSaturation(saturation);
        EXPECT_FLOAT_EQ(look.Settings().FogDrain, fogDrain) << "saturation " << saturation;
    }
}

// A drained shipped level leaves the next copy of the same template in full colour.
TEST(LevelEnvironment, ALevelBuiltAfterADrainedOneKeepsItsColours) {
    LevelsTest::ShippedLevelWorld world(2);
    world.game->Start();
    LevelEnvironment* drained = world.CurrentLevel()->GetLevelEnvironment();
    ASSERT_NE(drained, nullptr);
    drained->SetSaturation(0.1f);
    std::vector<MeshRenderer*> renderers;
    drained->GetGameObject().GetComponentsInChildren(renderers, true);
    // Without this check a level with no renderers would pass the loop below having compared
    // nothing.
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* renderer : renderers) {
        EXPECT_FLOAT_EQ(SaturationOf(*renderer), 0.1f) << renderer->GetGameObject().Name();
    }
    world.Builder().BuildLevel();
    // Emptied so that the next assertion speaks for the new level alone. The environment is also
    // fetched anew, because `drained` was taken from the level before the build.
    renderers.clear();
    world.CurrentLevel()->GetLevelEnvironment()->GetGameObject().GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* renderer : renderers) {
        EXPECT_FLOAT_EQ(SaturationOf(*renderer), 1.0f) << renderer->GetGameObject().Name();
    }
}
