#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "levels/LevelLabelUI.h"
#include "progress/GameStorage.h"
#include "progress/LevelStorage.h"

using namespace Engine;
using namespace Volley;

TEST(LevelLabelUI, ShowsTheStoredIndexPlusOneAndFollowsIt) {
    PreferenceStore preferences;
    preferences.SetInt("LEVELINDEX", 41);
    Scene scene;
    auto& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    auto& label = scene.CreateGameObject("Label");
    auto& text = label.AddComponent<Text>();
    auto& levelLabel = label.AddComponent<LevelLabelUI>();
    levelLabel.SetText(text);
    Container container;
    container.BindInstance<GameStorage>(storage);
    levelLabel.Inject(container);
    EXPECT_EQ(text.String(), "Level 1");  // before the stored values are loaded
    storage.Load();
    EXPECT_EQ(text.String(), "Level 42");
    LevelStorage(storage).ToNextLevel();
    EXPECT_EQ(text.String(), "Level 43");
}
