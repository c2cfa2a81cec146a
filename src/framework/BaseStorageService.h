#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "framework/IStorageService.h"
#include "framework/StorageField.h"

namespace Gantry {

// A scene component whose persisted values are its own storage-property
// fields. The concrete class lists them, in declaration order:
//
//     class GameStorage final : public Gantry::BaseStorageService {
//     public:
//         Gantry::StoragePropertyInt LevelIndex;
//     protected:
//         std::vector<Gantry::StorageField> StorageFields() override { return {{"LevelIndex", LevelIndex}}; }
//     };
//
// Only the most derived list counts: a class deriving from a service lists
// its own fields, and the fields of the class it derives from are not loaded.
class BaseStorageService : public Engine::Component, public IStorageService {
public:
    // Loads every listed field under its name in upper case ("LevelIndex"
    // under "LEVELINDEX"). Loading again reloads and republishes each value.
    void Load() override;

protected:
    virtual std::vector<StorageField> StorageFields() = 0;
};

}  // namespace Gantry
