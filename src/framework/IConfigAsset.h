#pragma once
#include "engine/content/Asset.h"

namespace Engine {
class Container;
}

namespace Gantry {

// A loaded configuration asset: authored data that is never changed at run
// time. It binds itself to a container by its own run-time class and the
// interfaces that class names.
class IConfigAsset : public Engine::Asset {
public:
    virtual void BindTo(Engine::Container& container) const = 0;
};

}  // namespace Gantry
