#include "app/Validate.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <system_error>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "framework/ConfigAssetsInstaller.h"
#include "levels/LevelsCatalogsCatalog.h"

namespace Volley {

namespace {

// Frames each level plays: the first starts every component and both armies,
// the second runs a whole update with the navigation mesh in use.
constexpr int FramesPerLevel = 2;

void Add(Engine::ContentValidator::Report& report, const Engine::ContentError& error) {
    if (std::find(report.Errors.begin(), report.Errors.end(), error) == report.Errors.end()) {
        report.Errors.push_back(error);
    }
    for (auto& file : report.Files) {
        if (file.File == error.File()) {
            file.Ok = false;
        }
    }
}

// The level at the given indices played as the game plays it: a fresh game
// scene on a headless application, with the real level builder and its
// navigation mesh, for a couple of frames. Whatever fails names the level.
void PlayLevel(Engine::AssetDatabase& content, int catalog, int level, const std::string& file,
               Engine::ContentValidator::Report& report) {
    Engine::Random::Shared().Seed(1);
    Engine::Application application(std::make_unique<Engine::HeadlessPlatform>());
    Engine::PreferenceStore preferences;
    preferences.SetInt("LEVELSCATALOGINDEX", catalog);
    preferences.SetInt("LEVELINDEX", level);
    Engine::MemoryAnalytics analytics([&application] { return application.GetTime().UnscaledTime(); });
    application.Context().Provide(preferences, analytics);
    try {
        std::optional<GameScene> game;
        try {
            game.emplace(application.GetScene(), content);
            game->Start();
            for (int frame = 0; frame < FramesPerLevel; ++frame) {
                application.RunFrame();
            }
        } catch (...) {
            game.reset();
            application.GetScene().Clear();
            throw;
        }
        game.reset();
        application.GetScene().Clear();
    } catch (const Engine::ContentError& error) {
        Add(report, error);
    } catch (const std::exception& error) {
        Add(report,
            Engine::ContentError(file, "", std::string("the level cannot be played: ") + error.what()));
    }
}

// What only the game knows: its entry file lists the configuration assets it
// needs, and every level of every catalogue builds and plays.
void CheckGame(const std::filesystem::path& folder, const Engine::ComponentRegistry& components,
               const Engine::AssetRegistry& assets, Engine::ContentValidator::Report& report) {
    Engine::AssetDatabase content(folder, components, assets);
    const LevelsCatalogsCatalog* catalogs = nullptr;
    try {
        for (const Gantry::IConfigAsset* asset : LoadGameConfigAssets(content).Scriptables()) {
            catalogs = catalogs != nullptr ? catalogs : dynamic_cast<const LevelsCatalogsCatalog*>(asset);
        }
    } catch (const Engine::ContentError& error) {
        Add(report, error);
        return;
    }
    std::set<const Engine::Template*> played;
    for (int c = 0; c < catalogs->Count(); ++c) {
        const LevelsCatalog& catalog = catalogs->GetCatalog(c);
        for (int l = 0; l < catalog.Count(); ++l) {
            const Engine::Template& level = catalog.GetLevel(l);
            if (!played.insert(&level).second) {
                continue;
            }
            const auto* loaded = dynamic_cast<const Engine::ContentTemplate*>(&level);
            PlayLevel(content, c, l, loaded != nullptr ? loaded->File() : level.Name(), report);
        }
    }
}

}  // namespace

int ValidateContent(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors,
                    bool filesOnly) {
    std::error_code unreadable;
    if (!std::filesystem::is_directory(folder, unreadable)) {
        errors << "volley: error: " << folder.string() << ": "
               << (unreadable && unreadable != std::errc::no_such_file_or_directory
                       ? "cannot be read: " + unreadable.message()
                       : std::string("not a content folder"))
               << "\n";
        return 1;
    }
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    RegisterGameContent(components, assets);
    Engine::ContentValidator::Report report = Engine::ContentValidator(components, assets).Validate(folder);
    // Playing levels of broken content would only repeat its errors.
    if (report.Ok() && !filesOnly) {
        CheckGame(folder, components, assets, report);
    }
    for (const auto& file : report.Files) {
        out << (file.Ok ? "ok      " : "FAILED  ") << file.File;
        if (!file.Kind.empty()) {
            out << " (" << file.Kind << " " << file.Type << ")";
        }
        out << "\n";
    }
    for (const auto& error : report.Errors) {
        errors << "volley: error: " << error.what() << "\n";
    }
    out << report.Files.size() << " files checked, " << report.Errors.size() << " errors\n";
    return report.Ok() ? 0 : 1;
}

}  // namespace Volley
