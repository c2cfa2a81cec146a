#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/store/BaseStorageProperty.h"

namespace GantryStore {

class StoragePropertyFloat final : public BaseStorageProperty<float> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    float LoadPropertyValue() override {
        return Engine::PreferenceStore::Current().GetFloat(PropertyName(), Value());
    }
    void SavePropertyValue() override {
        Engine::PreferenceStore::Current().SetFloat(PropertyName(), Value());
    }
};

}  // namespace GantryStore
