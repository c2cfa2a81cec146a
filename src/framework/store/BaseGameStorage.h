#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "framework/store/StorageField.h"

namespace GantryStore {

// A scene component whose persisted values are its own storage-property
// fields, listed by the concrete class in declaration order (see
// Gantry::BaseStorageService for the pattern). Each property forms its own
// upper-case key from the field's name.
class BaseGameStorage : public Engine::Component {
public:
    void Load();

protected:
    virtual std::vector<StorageField> StorageFields() = 0;
};

}  // namespace GantryStore
