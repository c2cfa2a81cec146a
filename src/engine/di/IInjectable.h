#pragma once

namespace Engine {

class Container;

// Field injection: a component or service that takes its collaborators from
// the container after construction (constructor parameters come first).
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(Container& container) = 0;
};

}  // namespace Engine
