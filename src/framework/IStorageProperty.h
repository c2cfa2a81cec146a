#pragma once
#include <string>

namespace Gantry {

// A value that persists itself in the preference store under a key.
class IStorageProperty {
public:
    virtual ~IStorageProperty() = default;

    // Sets the key, then loads the stored value (or the authored default).
    virtual void LoadProperty(const std::string& propertyName) = 0;
};

}  // namespace Gantry
