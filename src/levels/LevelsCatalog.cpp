/*
 * Looks up entries for both catalogue types and describes their lists to content. Both lookups go
 * through ClampedIndex, so they treat a stray index alike.
 */
#include "levels/LevelsCatalog.h"

#include "engine/content/AssetDescription.h"
#include "levels/ClampedIndex.h"
#include "levels/Level.h"
#include "levels/LevelsCatalogsCatalog.h"

namespace Volley {

const Engine::Template& LevelsCatalog::GetLevel(int index) const {
    // With three levels, index 7 gives entry 2 and index -1 gives entry 0.
    return *_levels[static_cast<std::size_t>(ClampedIndex(index, Count(), "the level catalogue"))];
}

void LevelsCatalog::Describe(Engine::AssetDescription<LevelsCatalog>& description) {
    description.Field("_levels", &LevelsCatalog::_levels).Required().NonEmpty().RootComponent<Level>();
}

const LevelsCatalog& LevelsCatalogsCatalog::GetCatalog(int index) const {
    return *_catalogs[static_cast<std::size_t>(
        ClampedIndex(index, Count(), "the catalogue of level catalogues"))];
}

void LevelsCatalogsCatalog::Describe(Engine::AssetDescription<LevelsCatalogsCatalog>& description) {
    description.Field("_catalogs", &LevelsCatalogsCatalog::_catalogs).Required().NonEmpty();
}

}  // namespace Volley
