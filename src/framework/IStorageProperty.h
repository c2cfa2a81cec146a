#pragma once
#include <string>

namespace Engine {
class PreferenceStore;
}

namespace Gantry {

// A value that persists itself in the preference store under a key.
class IStorageProperty {
public:
    virtual ~IStorageProperty() = default;

    // Sets the key and the store (which outlives the property), then loads
    // the stored value (or the authored default).
    virtual void LoadProperty(Engine::PreferenceStore& store, const std::string& propertyName) = 0;
};

}  // namespace Gantry
