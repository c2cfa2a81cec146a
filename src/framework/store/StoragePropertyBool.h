#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

// Stored as the integer 1 or 0; only a stored integer above 0 reads as true.
class StoragePropertyBool final : public BaseStorageProperty<bool> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    bool LoadPropertyValue() override { return Store().GetInt(PropertyName(), Value() ? 1 : 0) > 0; }
    void SavePropertyValue() override { Store().SetInt(PropertyName(), Value() ? 1 : 0); }
};

}  // namespace GantryStore
