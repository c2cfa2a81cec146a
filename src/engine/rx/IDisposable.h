#pragma once

namespace Engine {

// Something that ends a lifetime: a subscription, a tween, a state machine.
// Disposing twice must be harmless.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Engine
