#include "framework/store/BaseGameStorage.h"

#include <string>

namespace GantryStore {

void BaseGameStorage::Load() {
    for (const StorageField& field : StorageFields()) {
        field.Property.Load(std::string(field.Name));
    }
}

}  // namespace GantryStore
