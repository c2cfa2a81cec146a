#pragma once
#include <limits>
#include <vector>

#include "framework/BaseStorageService.h"
#include "framework/StoragePropertyBool.h"
#include "framework/StoragePropertyInt.h"

namespace Volley {

// The player's persisted progress and settings. Each value is stored under
// its field's name in upper case ("LEVELINDEX", "MONEY", "LEVELSCATALOGINDEX",
// "SOUND", "MUSIC"); the authored defaults below are used while the store has
// no entry.
class GameStorage final : public Gantry::BaseStorageService {
public:
    // Zero-based current level; grows by one per won level up to the largest
    // int, where it stays. A stored index below 0 loads as 0.
    Gantry::StoragePropertyInt LevelIndex{0, 0, std::numeric_limits<int>::max()};
    Gantry::StoragePropertyInt Money{0};
    // Which level catalogue is used; never written by the game.
    Gantry::StoragePropertyInt LevelsCatalogIndex{0, 0, std::numeric_limits<int>::max()};
    // The settings screen's switches for sound effects and music (1 or 0).
    Gantry::StoragePropertyBool Sound{true};
    Gantry::StoragePropertyBool Music{true};

protected:
    std::vector<Gantry::StorageField> StorageFields() override {
        return {{"LevelIndex", LevelIndex},
                {"Money", Money},
                {"LevelsCatalogIndex", LevelsCatalogIndex},
                {"Sound", Sound},
                {"Music", Music}};
    }
};

}  // namespace Volley
