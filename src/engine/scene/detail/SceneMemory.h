#pragma once
// Where scene objects, components and transform blocks are made: the hot
// heap, or the general heap where the hot heap is not in use. Private to
// engine/scene.
#include <cstddef>
#include <new>

#include "engine/memory/HotHeap.h"

namespace Engine::Detail {

inline void* NewSceneBlock(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (HotHeap::InUse()) {
        return HotHeap::Objects().Allocate(size, alignment);
    }
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new(size);
    }
    return ::operator new (size, std::align_val_t{alignment});
}

inline void DeleteSceneBlock(void* block, std::size_t alignment = alignof(std::max_align_t)) noexcept {
    if (HotHeap::InUse()) {
        HotHeap::Objects().Free(block);
    } else if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        ::operator delete(block);
    } else {
        ::operator delete (block, std::align_val_t{alignment});
    }
}

}  // namespace Engine::Detail
