/*
 * Gives Detour an allocator that splits its blocks between the hot heap and malloc by the hint of
 * each request.
 */
#include "engine/nav/detail/DetourMemory.h"

#include <DetourAlloc.h>

#include <cstdlib>
#include <mutex>

#include "engine/memory/HotHeap.h"

namespace Engine::Detail {
namespace {

void* AllocateForDetour(size_t size, dtAllocHint hint) {
    if (hint == DT_ALLOC_TEMP) {
        return std::malloc(size);
    }
    return HotHeap::Shared().Allocate(size);
}

// No hint comes with a free, so the hot heap is asked whether it owns the block.
void FreeForDetour(void* block) {
    if (block != nullptr && !HotHeap::Shared().FreeIfOwned(block)) {
        std::free(block);
    }
}

}  // namespace

void RouteDetourMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (HotHeap::InUse()) {
            dtAllocSetCustom(AllocateForDetour, FreeForDetour);
        }
    });
}

}  // namespace Engine::Detail
