#pragma once

namespace Engine {

// A service with a start-up step, run by the container in binding order once
// every eager object exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Engine
