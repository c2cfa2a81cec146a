/*
 * Persists a float: Load hands the store the key and the default together, and Save passes the
 * value on with no clamping or rounding.
 */
#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/BaseStorageProperty.h"

namespace Gantry {

class StoragePropertyFloat final : public BaseStorageProperty<float> {
public:
    using BaseStorageProperty::BaseStorageProperty;

protected:
    float Load(const float& defaultValue) override { return Store().GetFloat(PropertyName(), defaultValue); }
    void Save(const float& value) override { Store().SetFloat(PropertyName(), value); }
};

}  // namespace Gantry
