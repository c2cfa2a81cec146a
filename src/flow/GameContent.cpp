#include "flow/GameContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineContent.h"
#include "explosions/ExplosionContent.h"
#include "flow/GameSceneConfig.h"
#include "flow/MainCanvasBuilder.h"
#include "framework/ConfigAssetsInstaller.h"
#include "levels/LevelContent.h"
#include "presentation/PresentationContent.h"
#include "strike/StrikeContent.h"
#include "units/UnitContent.h"

namespace Volley {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    Engine::RegisterEngineContent(components, assets);
    RegisterUnitContent(components, assets);
    RegisterPresentationContent(components, assets);
    RegisterLevelContent(components, assets);
    RegisterExplosionContent(components, assets);
    RegisterMainCanvasContent(components, assets);
    RegisterStrikeContent(components, assets);
    assets.Register<Gantry::ConfigAssetsInstaller>("ConfigAssetsInstaller");
    assets.Register<GameSceneConfig>("GameSceneConfig");
}

}  // namespace Volley
