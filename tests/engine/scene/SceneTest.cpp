#include <gtest/gtest.h>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

TEST(SceneSmoke, CreatesObjects) {
    Engine::Scene scene;
    auto& go = scene.CreateGameObject("A");
    Engine::Ref<Engine::GameObject> ref(go);
    EXPECT_TRUE(ref);
    scene.Destroy(go);
    EXPECT_TRUE(ref);
    scene.ProcessDestroyed();
    EXPECT_FALSE(ref);
}
