#pragma once
#include "levels/LevelsCatalogsCatalog.h"
#include "progress/LevelStorage.h"

namespace Volley {

// The catalogue for the stored catalogue index, read afresh on every call.
class LevelCatalogProvider {
public:
    LevelCatalogProvider(const LevelsCatalogsCatalog& catalog, LevelStorage& storage)
        : _catalog(catalog), _storage(storage) {}

    const LevelsCatalog& GetCurrentLevelsCatalog() const {
        return _catalog.GetCatalog(_storage.LevelsCatalogIndex().Value());
    }

private:
    const LevelsCatalogsCatalog& _catalog;
    LevelStorage& _storage;
};

}  // namespace Volley
