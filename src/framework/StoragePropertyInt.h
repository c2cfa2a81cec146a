#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/BaseStorageProperty.h"

namespace Gantry {

class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    int Load(const int& defaultValue) override {
        return Engine::PreferenceStore::Current().GetInt(PropertyName(), defaultValue);
    }
    void Save(const int& value) override { Engine::PreferenceStore::Current().SetInt(PropertyName(), value); }
};

}  // namespace Gantry
