#pragma once

namespace Engine {

class Container;

// Fills a container with bindings; run once before anything is resolved.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Engine
