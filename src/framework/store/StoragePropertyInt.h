/*
 * Keeps an int in the preference store; saving reads Value() back, which works because SetValue
 * updates the property before it saves.
 */
#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    int LoadPropertyValue() override { return Store().GetInt(PropertyName(), Value()); }
    void SavePropertyValue() override { Store().SetInt(PropertyName(), Value()); }
};

}  // namespace GantryStore
