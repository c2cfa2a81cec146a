#pragma once
#include "engine/core/Math.h"

namespace Volley {

// What units run from: whether it is there at all, and where. The strike's
// missile is the one source; units know it only through this.
class IPanicSource {
public:
    virtual ~IPanicSource() = default;
    virtual bool IsActive() const = 0;
    virtual Engine::Vector3 Position() const = 0;
};

}  // namespace Volley
