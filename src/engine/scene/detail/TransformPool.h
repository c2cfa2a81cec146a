#pragma once
// Where a scene keeps its transforms: in blocks, side by side in the order
// they were made, so the transforms of one template copy (a soldier and his
// bones) share cache lines instead of lying between their objects' components.
// The frame walks them often: moves mark descendants dirty, posing compares
// local values, physics and drawing read world poses. Private to engine/scene.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/Transform.h"

namespace Engine::Detail {

class TransformPool {
public:
    TransformPool() = default;
    TransformPool(const TransformPool&) = delete;
    TransformPool& operator=(const TransformPool&) = delete;
    // Every transform goes back before its scene's pool is destroyed.
    ~TransformPool() = default;

    Transform& Create(GameObject& owner) {
        void* slot = nullptr;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            if (_blocks.empty() || _used == BlockSize) {
                _blocks.push_back(std::make_unique<Slot[]>(BlockSize));
                _used = 0;
            }
            slot = &_blocks.back()[_used++];
        }
        return *new (slot) Transform(owner);
    }

    void Release(Transform& transform) {
        transform.~Transform();
        _free.push_back(static_cast<void*>(&transform));
    }

private:
    static constexpr std::size_t BlockSize = 512;
    struct Slot {
        alignas(Transform) std::byte Bytes[sizeof(Transform)];
    };

    std::vector<std::unique_ptr<Slot[]>> _blocks;
    std::size_t _used = 0;
    // Released slots, reused last released first: a level's soldiers come
    // back into the slots the previous level's left, still side by side.
    std::vector<void*> _free;
};

}  // namespace Engine::Detail
