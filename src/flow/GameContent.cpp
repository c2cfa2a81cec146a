/*
 * Registers the types that content files may name, and loads the list of configuration assets the
 * game is installed from. RegisterGameContent has to run first, since loading depends on the
 * registered types. LoadGameConfigAssets then checks the loaded list, so a missing configuration
 * is reported as a content error at load time and not later, when a service asks for it.
 */
#include "flow/GameContent.h"

#include <typeinfo>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineContent.h"
#include "explosions/ExplosionContent.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "flow/GameSceneConfig.h"
#include "flow/MainCanvasBuilder.h"
#include "flow/SoundLibrary.h"
#include "framework/ConfigAssetsInstaller.h"
#include "levels/LevelContent.h"
#include "levels/LevelsCatalogsCatalog.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "presentation/PresentationContent.h"
#include "strike/StrikeContent.h"
#include "units/UnitContent.h"
#include "units/UnitsPanicServiceConfig.h"

namespace Volley {

namespace {

// Looks for one asset of type T, or of a class derived from it, and stops at the first, so
// duplicates pass unnoticed. The error points at the list in the file and names the absent type.
template <class T>
void Need(const Gantry::ConfigAssetsInstaller& installer, const Engine::AssetDatabase& content) {
    for (const Gantry::IConfigAsset* asset : installer.Scriptables()) {
        if (dynamic_cast<const T*>(asset) != nullptr) {
            return;
        }
    }
    throw Engine::ContentError(GameConfigAssetsFile, "/_scriptables",
                               "lists no " + content.Assets().NameOf(typeid(T)) + " (the game needs one)");
}

}  // namespace

const Gantry::ConfigAssetsInstaller& LoadGameConfigAssets(Engine::AssetDatabase& content) {
    const auto& installer = content.Load<Gantry::ConfigAssetsInstaller>(GameConfigAssetsFile);
    // The first missing type throws, so one run reports one gap. A service that needs a new
    // configuration asset should get its line here.
    Need<LevelsCatalogsCatalog>(installer, content);
    Need<UnitsPanicServiceConfig>(installer, content);
    Need<InfantryWeaponFactoryConfig>(installer, content);
    Need<ExplosionImpactServiceConfig>(installer, content);
    Need<ExplosionPresenterServiceConfig>(installer, content);
    Need<SoundLibrary>(installer, content);
    return installer;
}

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    Engine::RegisterEngineContent(components, assets);
    RegisterUnitContent(components, assets);
    RegisterPresentationContent(components, assets);
    RegisterLevelContent(components, assets);
    RegisterExplosionContent(components, assets);
    RegisterMainCanvasContent(components, assets);
    RegisterStrikeContent(components, assets);
    // These three belong to no group above, so they are registered directly.
    assets.Register<Gantry::ConfigAssetsInstaller>("ConfigAssetsInstaller");
    assets.Register<SoundLibrary>("SoundLibrary");
    assets.Register<GameSceneConfig>("GameSceneConfig");
}

}  // namespace Volley
