#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/BaseStorageProperty.h"

namespace Gantry {

// Stored as the integer 1 or 0; any stored integer but 0 reads as true.
class StoragePropertyBool final : public BaseStorageProperty<bool> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    bool Load(const bool& defaultValue) override {
        return Store().GetInt(PropertyName(), defaultValue ? 1 : 0) != 0;
    }
    void Save(const bool& value) override { Store().SetInt(PropertyName(), value ? 1 : 0); }
};

}  // namespace Gantry
