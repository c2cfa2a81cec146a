#pragma once
// The shipped content on a headless application, starting at a given level
// index: what the benchmarks of whole-game frames build their scene on.
// VOLLEY_BENCH_CONTENT=dir reads another content folder, to compare a change
// of content against the shipped one on the same build.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"

namespace Bench {

inline std::string ContentDirectory() {
    const char* other = std::getenv("VOLLEY_BENCH_CONTENT");
    return other != nullptr && *other != '\0' ? other : VOLLEY_CONTENT_DIR;
}

struct ShippedGame {
    explicit ShippedGame(int levelIndex) { Preferences.SetInt("LEVELINDEX", levelIndex); }
    // The game scene's services must be gone before the scene's objects go.
    ~ShippedGame() { Application.GetScene().Clear(); }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // A second of frames: the level stands and its units have settled into their places.
    void Settle() {
        for (int i = 0; i < 60; ++i) {
            Application.RunFrame();
        }
    }

    Engine::Application Application{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore Preferences;
    Engine::MemoryAnalytics Analytics;
    bool Provided = (Application.Context().Provide(Preferences, Analytics), true);
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    bool Registered =
        (Volley::RegisterGameContent(Components, Assets), true);  // before the database reads files
    Engine::AssetDatabase Content{ContentDirectory(), Components, Assets};
};

}  // namespace Bench
