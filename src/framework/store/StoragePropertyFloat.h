/*
 * Keeps a float in the preference store without conversion; whatever value the property holds at
 * load time is the fallback for a missing entry.
 */
#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

class StoragePropertyFloat final : public BaseStorageProperty<float> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    float LoadPropertyValue() override { return Store().GetFloat(PropertyName(), Value()); }
    void SavePropertyValue() override { Store().SetFloat(PropertyName(), Value()); }
};

}  // namespace GantryStore
