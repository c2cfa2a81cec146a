/*
 * Writes a missile template as JSON into a content folder, loads it through the asset database and
 * checks that the factory on its root creates a missile with the authored explosion numbers.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentFolder.h"
#include "engine/scene/Scene.h"
#include "strike/Missile.h"
#include "strike/MissileFactory.h"
#include "strike/MissileSpawnPoint.h"
#include "strike/StrikeContent.h"

using namespace Volley;

TEST(StrikeContent, AMissileIsAuthoredWithItsExplosionStrengthAndItsFactory) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    // The JSON below names its component types by string, so the strike types are registered
    // before the template is loaded.
    RegisterStrikeContent(components, assets);
    ContentTesting::ContentFolder folder;
    folder.Write("missile.json", R"({"template": "Missile", "root": {"name": "Root",
        "components": [{"type": "MissileFactory", "_missile": "Missile"}], "children": [
        {"name": "Missile", "components": [{"type": "Missile", "_explosionData.Radius": 6,
                                            "_explosionData.Force": 900, "_explosionData.UpwardsModifier": 1.5}]},
        {"name": "Spawn", "components": [{"type": "MissileSpawnPoint"}]}]}})");
    Engine::AssetDatabase database(folder.Path(), components, assets);
    Engine::Scene scene;
    Engine::GameObject& root = scene.Instantiate(database.LoadTemplate("missile.json"));
    Missile* missile = root.GetComponent<MissileFactory>()->CreateMissile();
    ASSERT_NE(missile, nullptr);
    // The point passed in comes back as the first member, while 6, 900 and 1.5 are the values
    // written in the JSON.
    EXPECT_EQ(missile->GetExplosionData({1.0f, 0.0f, 0.0f}),
              (ExplosionData{{1.0f, 0.0f, 0.0f}, 6.0f, 900.0f, 1.5f}));
    EXPECT_NE(root.GetTransform().Find("Spawn")->GetGameObject().GetComponent<MissileSpawnPoint>(), nullptr);
}
