#pragma once
#include <string_view>

#include "framework/store/IStorageProperty.h"

namespace GantryStore {

// One persisted field of a game storage: its name as written in the class and
// the property it holds.
struct StorageField {
    std::string_view Name;
    IStorageProperty& Property;
};

}  // namespace GantryStore
