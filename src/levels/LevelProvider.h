#pragma once
#include "engine/scene/Template.h"
#include "levels/LevelCatalogProvider.h"
#include "progress/LevelStorage.h"

namespace Volley {

// The template for the stored indices. Past the catalogue's last level the
// last one repeats.
class LevelProvider {
public:
    LevelProvider(LevelCatalogProvider& catalogProvider, LevelStorage& storage)
        : _catalogProvider(catalogProvider), _storage(storage) {}

    const Engine::Template& GetCurrentLevelTemplate() const {
        const LevelsCatalog& catalog = _catalogProvider.GetCurrentLevelsCatalog();
        return catalog.GetLevel(_storage.LevelIndex().Value());
    }

private:
    LevelCatalogProvider& _catalogProvider;
    LevelStorage& _storage;
};

}  // namespace Volley
