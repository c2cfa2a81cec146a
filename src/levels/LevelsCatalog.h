#pragma once
#include <vector>

#include "engine/scene/Template.h"
#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

// Level templates in play order.
class LevelsCatalog final : public Gantry::ConfigAsset<LevelsCatalog> {
public:
    int Count() const { return static_cast<int>(_levels.size()); }
    // Below 0 gives the first, past the end the last; an empty list throws std::out_of_range.
    const Engine::Template& GetLevel(int index) const;

    static void Describe(Engine::AssetDescription<LevelsCatalog>& description);
    std::vector<const Engine::Template*> _levels;
};

}  // namespace Volley
