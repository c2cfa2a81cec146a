/*
 * Keeps a string in the preference store as it is; Store() asserts that Load came first, so a
 * property that saves must be loaded before it is written.
 */
#pragma once
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

class StoragePropertyString final : public BaseStorageProperty<std::string> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    std::string LoadPropertyValue() override { return Store().GetString(PropertyName(), Value()); }
    void SavePropertyValue() override { Store().SetString(PropertyName(), Value()); }
};

}  // namespace GantryStore
