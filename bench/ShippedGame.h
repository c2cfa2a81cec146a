#pragma once
// The shipped content on a headless application, starting at a given level
// index: what the benchmarks of whole-game frames build their scene on.
#include <memory>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"

namespace Bench {

struct ShippedGame {
    explicit ShippedGame(int levelIndex) { Preferences.SetInt("LEVELINDEX", levelIndex); }
    // The game scene's services must be gone before the scene's objects go.
    ~ShippedGame() { Application.GetScene().Clear(); }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    Engine::Application Application{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore Preferences;
    Engine::MemoryAnalytics Analytics;
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    bool Registered =
        (Volley::RegisterGameContent(Components, Assets), true);  // before the database reads files
    Engine::AssetDatabase Content{VOLLEY_CONTENT_DIR, Components, Assets};
};

}  // namespace Bench
