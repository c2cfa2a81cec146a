#pragma once
// The whole game scene with the shipped content on a headless application,
// playing the level at the stored index between strikes: the strike
// controller waits for a button that nobody presses, so the level patrols for
// as long as the test runs frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"

namespace LevelsTest {

// The shipped content read once, for a test that builds one world after
// another on it: reading and loading the files is most of what a world
// costs. A game only reads what it loads, and `volley validate` too plays
// every level on one database.
struct SharedShippedContent {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    bool registered = (Volley::RegisterGameContent(components, assets), true);
    Engine::AssetDatabase database{VOLLEY_CONTENT_DIR, components, assets};
};

struct ShippedLevelWorld {
    explicit ShippedLevelWorld(int levelIndex, std::uint64_t seed = 1) {
        Engine::Random::Shared().Seed(seed);
        preferences.SetInt("LEVELINDEX", levelIndex);
    }
    // The same game on another content folder (a copy with levels of a test's own).
    ShippedLevelWorld(const std::filesystem::path& contentFolder, int levelIndex)
        : ownContent{std::make_unique<Engine::AssetDatabase>(contentFolder, components, assets)} {
        Engine::Random::Shared().Seed(1);
        preferences.SetInt("LEVELINDEX", levelIndex);
    }
    // The same game on content that an earlier world loaded already.
    ShippedLevelWorld(SharedShippedContent& shared, int levelIndex) : ownContent{}, content{shared.database} {
        Engine::Random::Shared().Seed(1);
        preferences.SetInt("LEVELINDEX", levelIndex);
    }
    ~ShippedLevelWorld() {
        game.reset();
        application.GetScene().Clear();
    }
    ShippedLevelWorld(const ShippedLevelWorld&) = delete;
    ShippedLevelWorld& operator=(const ShippedLevelWorld&) = delete;

    Volley::LevelBuilder& Builder() { return game->GetContainer().Resolve<Volley::LevelBuilder>(); }
    Volley::Level* CurrentLevel() { return Builder().CurrentLevel(); }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Engine::HeadlessPlatform::FrameDelta) {
            application.RunFrame();
        }
    }
    // Runs frames until `done` holds, at most `seconds` of game time; true if it did.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += Engine::HeadlessPlatform::FrameDelta) {
            if (done()) {
                return true;
            }
            application.RunFrame();
        }
        return done();
    }

    Engine::Application application{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore preferences;
    Engine::MemoryAnalytics analytics{[this] { return application.GetTime().UnscaledTime(); }};
    bool provided = (application.Context().Provide(preferences, analytics), true);
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    bool registered =
        (Volley::RegisterGameContent(components, assets), true);  // before the database reads files
    std::unique_ptr<Engine::AssetDatabase> ownContent =
        std::make_unique<Engine::AssetDatabase>(VOLLEY_CONTENT_DIR, components, assets);
    Engine::AssetDatabase& content = *ownContent;
    std::unique_ptr<Volley::GameScene> game =
        std::make_unique<Volley::GameScene>(application.GetScene(), content);
};

}  // namespace LevelsTest
