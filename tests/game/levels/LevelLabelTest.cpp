/*
 * Follows the stored level index from the preferences through GameStorage to the text on screen.
 * The label is given its text, then the storage by injection, and from there it updates itself
 * when the storage loads or a level is won. The edges of the index are covered too: the largest
 * int, and negative values, which load as zero with a warning.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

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
    scene.Context().Provide(preferences);
    auto& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    auto& label = scene.CreateGameObject("Label");
    auto& text = label.AddComponent<Text>();
    auto& levelLabel = label.AddComponent<LevelLabelUI>();
    levelLabel.SetText(text);
    Container container;
    container.BindInstance<GameStorage>(storage);
    levelLabel.Inject(container);
    // The storage still holds index 0 here although 41 is already in the preferences; the label
    // shows the index plus one, hence 1 now and 42 after the load.
    EXPECT_EQ(text.String(), "Level 1");  // before the stored values are loaded
    storage.Load();
    EXPECT_EQ(text.String(), "Level 42");
    // A temporary LevelStorage is enough, as the index lives in the GameStorage that the label
    // watches.
    LevelStorage(storage).ToNextLevel();
    EXPECT_EQ(text.String(), "Level 43");
}

TEST(LevelLabelUI, TheLargestIndexShowsOneMoreAndAWinThereKeepsIt) {
    PreferenceStore preferences;
    preferences.SetInt("LEVELINDEX", std::numeric_limits<int>::max());
    Scene scene;
    scene.Context().Provide(preferences);
    auto& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    auto& label = scene.CreateGameObject("Label");
    auto& text = label.AddComponent<Text>();
    auto& levelLabel = label.AddComponent<LevelLabelUI>();
    levelLabel.SetText(text);
    Container container;
    container.BindInstance<GameStorage>(storage);
    levelLabel.Inject(container);
    storage.Load();
    // One more than the largest int does not fit an int, so the sum has to be made in a wider
    // type; in int it would overflow.
    EXPECT_EQ(text.String(), "Level 2147483648");
    // A win at the top leaves the index where it is, in memory and in the preferences, rather than
    // wrapping to a negative one.
    LevelStorage(storage).ToNextLevel();
    EXPECT_EQ(storage.LevelIndex.Value(), std::numeric_limits<int>::max());
    EXPECT_EQ(preferences.GetInt("LEVELINDEX"), std::numeric_limits<int>::max());
}

TEST(GameStorage, AStoredIndexBelowZeroLoadsAsZeroAndMoneyMayBeNegative) {
    PreferenceStore preferences;
    preferences.SetInt("LEVELINDEX", -4);
    preferences.SetInt("LEVELSCATALOGINDEX", -1);
    preferences.SetInt("MONEY", -30);
    Scene scene;
    scene.Context().Provide(preferences);
    auto& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    ::testing::internal::CaptureStderr();
    // The warnings go to stderr during the load, so the capture has to be open before it and is
    // closed right after.
    storage.Load();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(storage.LevelIndex.Value(), 0);
    EXPECT_EQ(storage.LevelsCatalogIndex.Value(), 0);
    // Money has no lower bound, so -30 comes through unchanged while both indices are raised to 0.
    EXPECT_EQ(storage.Money.Value(), -30);
    EXPECT_NE(warnings.find("LEVELINDEX: -4 is out of range"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("LEVELSCATALOGINDEX: -1 is out of range"), std::string::npos) << warnings;
    // Loading never writes: the stored values stay for the player to see.
    EXPECT_EQ(preferences.GetInt("LEVELINDEX"), -4);
}
