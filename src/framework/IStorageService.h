#pragma once

namespace Gantry {

// Something that loads persisted values from the preference store.
class IStorageService {
public:
    virtual ~IStorageService() = default;
    virtual void Load() = 0;
};

}  // namespace Gantry
