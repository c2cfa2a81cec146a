#pragma once
#include <string>

namespace Engine {
class PreferenceStore;
}

namespace GantryStore {

// A value that persists itself in the preference store; it forms its own key.
class IStorageProperty {
public:
    virtual ~IStorageProperty() = default;

    // Keys the property by `propertyName` in upper case and loads it from
    // `store`, which outlives the property.
    virtual void Load(Engine::PreferenceStore& store, const std::string& propertyName) = 0;
};

}  // namespace GantryStore
