/*
 * Binds the names used in content to the level component and asset types, each kind in its own
 * registry. The strings are what content refers to, so a class can be renamed freely but its
 * string cannot. LevelUnits declares no Describe of its own, so its one field is described here
 * and goes through SetSquads, which builds the squads.
 */
#include "levels/LevelContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "levels/Level.h"
#include "levels/LevelEnvironment.h"
#include "levels/LevelLabelUI.h"
#include "levels/LevelLight.h"
#include "levels/LevelLoaderUI.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "levels/LevelsCatalogsCatalog.h"
#include "units/UnitsSquadDataField.h"

namespace Volley {

void RegisterLevelContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    components.Register<Level>("Level");
    components.Register<LevelPoints>("LevelPoints");
    // Each side needs a unit: an empty army loses (or wins) before a strike.
    components.Register<LevelUnits>("LevelUnits")
        .Field("_squads", &LevelUnits::SetSquads)
        .Required()
        .NonEmpty();
    components.Register<LevelEnvironment>("LevelEnvironment");
    components.Register<LevelLight>("LevelLight");
    components.Register<LevelLabelUI>("LevelLabelUI");
    components.Register<LevelLoaderUI>("LevelLoaderUI");
    assets.Register<LevelsCatalog>("LevelsCatalog");
    assets.Register<LevelsCatalogsCatalog>("LevelsCatalogsCatalog");
}

}  // namespace Volley
