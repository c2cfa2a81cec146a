/*
 * Persists text under the property's key: Load passes the default along with the key, and Save
 * writes the string as it is, an empty one included.
 */
#pragma once
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "framework/BaseStorageProperty.h"

namespace Gantry {

// Before loading it reads as the empty string.
class StoragePropertyString final : public BaseStorageProperty<std::string> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    std::string Load(const std::string& defaultValue) override {
        return Store().GetString(PropertyName(), defaultValue);
    }
    void Save(const std::string& value) override { Store().SetString(PropertyName(), value); }
};

}  // namespace Gantry
