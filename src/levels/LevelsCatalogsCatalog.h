#pragma once
#include <vector>

#include "framework/ConfigAsset.h"
#include "levels/LevelsCatalog.h"

namespace Volley {

// Catalogues shipped side by side; the stored catalogue index picks one.
class LevelsCatalogsCatalog final : public Gantry::ConfigAsset<LevelsCatalogsCatalog> {
public:
    int Count() const { return static_cast<int>(_catalogs.size()); }
    // Clamped like LevelsCatalog::GetLevel; an empty list throws std::out_of_range.
    const LevelsCatalog& GetCatalog(int index) const;

    static void Describe(Engine::AssetDescription<LevelsCatalogsCatalog>& description);
    std::vector<const LevelsCatalog*> _catalogs;
};

}  // namespace Volley
