/*
 * Checks how two stored numbers, a catalogue index and a level index, end up as one level
 * template. The fixture wires preferences, storage and providers to two small catalogues, and each
 * query writes both indices, reloads the storage and asks the provider for the template's name.
 * Indices outside a catalogue are expected to land on its nearest end, while an empty catalogue
 * throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "levels/LevelProvider.h"
#include "progress/GameStorage.h"
#include "progress/LevelStorage.h"

using namespace Engine;
using namespace Volley;

namespace {

// Two catalogues of named templates and the stored indices that choose among them.
struct Choice {
    PreferenceStore preferences;
    Scene scene;
    // Members are initialised in the order they are declared, so the preferences are in the
    // scene's context before the storage component is created. The comma expression is there to
    // run that call as an initialiser.
    bool provided = (scene.Context().Provide(preferences), true);
    GameStorage& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    LevelStorage levels{storage};
    std::vector<std::unique_ptr<FunctionTemplate>> templates;
    LevelsCatalog first;
    LevelsCatalog second;
    LevelsCatalogsCatalog catalogs;
    LevelCatalogProvider catalogProvider{catalogs, levels};
    LevelProvider provider{catalogProvider, levels};

    Choice() {
        for (int i = 0; i < 5; ++i) {
            first._levels.push_back(Named("A" + std::to_string(i)));
        }
        second._levels.push_back(Named("B0"));
        catalogs._catalogs = {&first, &second};
    }

    const Template* Named(const std::string& name) {
        templates.push_back(std::make_unique<FunctionTemplate>(
            name,
            [](Scene& s, Transform* parent) -> GameObject& { return s.CreateGameObject("Level", parent); }));
        // The pointer stays valid while the vector grows, since only the owning unique_ptrs move,
        // not the templates.
        return templates.back().get();
    }

    std::string Chosen(int catalog, int level) {
        preferences.SetInt("LEVELSCATALOGINDEX", catalog);
        preferences.SetInt("LEVELINDEX", level);
        storage.Load();  // indices are read afresh at every call, so a reload is seen at once
        return provider.GetCurrentLevelTemplate().Name();
    }
};

}  // namespace

TEST(LevelChoice, IndicesAreClampedToTheCatalogues) {
    Choice choice;
    struct Case {
        int catalog;
        int level;
        const char* chosen;
    };
    // Each index is clamped on its own: {7, 0} falls back to catalogue 1, the last one, and gives
    // B0, while {1, 3} finds a single level there and also gives B0.
    for (const Case& c :
         {Case{0, 0, "A0"}, Case{0, 4, "A4"}, Case{0, 5, "A4"}, Case{0, 6, "A4"}, Case{0, 100, "A4"},
          Case{0, -3, "A0"}, Case{-1, 2, "A2"}, Case{1, 3, "B0"}, Case{7, 0, "B0"}}) {
        EXPECT_EQ(choice.Chosen(c.catalog, c.level), c.chosen) << c.catalog << "/" << c.level;
    }
}

TEST(LevelChoice, AnEmptyCatalogueHasNothingToChoose) {
    Choice choice;
    LevelsCatalog empty;
    // With no entries there is no nearest index to clamp to, so even index 0 throws.
    EXPECT_THROW(empty.GetLevel(0), std::out_of_range);
    LevelsCatalogsCatalog none;
    EXPECT_THROW(none.GetCatalog(0), std::out_of_range);
}
