#pragma once
#include <cstddef>
#include <span>

#include "engine/core/Assert.h"

namespace Engine {

class GameObject;

// The objects of a template being built, by slot (depth-first authored
// order, nested templates included). Reference fields are resolved against
// it once the whole tree exists.
class BuiltObjects {
public:
    BuiltObjects() = default;
    explicit BuiltObjects(std::span<GameObject* const> objects) : _objects(objects) {}

    GameObject& At(int slot) const {
        VOLLEY_ASSERT(
            slot >= 0 && static_cast<std::size_t>(slot) < _objects.size() && _objects[slot] != nullptr,
            "no object was built in this slot: resolve a reference only against the objects of the "
            "template it was read from");
        return *_objects[static_cast<std::size_t>(slot)];
    }

private:
    std::span<GameObject* const> _objects;
};

}  // namespace Engine
