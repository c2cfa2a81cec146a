#pragma once
#include <string_view>

#include "framework/IStorageProperty.h"

namespace Gantry {

// One persisted field of a storage service: its name as written in the class
// and the property it holds.
struct StorageField {
    std::string_view Name;
    IStorageProperty& Property;
};

}  // namespace Gantry
