#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    int LoadPropertyValue() override {
        return Engine::PreferenceStore::Current().GetInt(PropertyName(), Value());
    }
    void SavePropertyValue() override { Engine::PreferenceStore::Current().SetInt(PropertyName(), Value()); }
};

}  // namespace GantryStore
