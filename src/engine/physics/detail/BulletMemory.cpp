#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <mutex>

#include "engine/memory/HotHeap.h"

namespace Engine::detail {
namespace {

void* AllocateForBullet(size_t size, int alignment) {
    return HotHeap::Shared().Allocate(size, static_cast<std::size_t>(alignment));
}

void FreeForBullet(void* block) {
    if (block == nullptr || HotHeap::Shared().FreeIfOwned(block)) {
        return;
    }
    // Made before the route was set, by Bullet's own aligned allocator: it
    // keeps the pointer that malloc returned just below the block.
    std::free(static_cast<void**>(block)[-1]);
}

}  // namespace

void RouteBulletMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (HotHeap::InUse()) {
            btAlignedAllocSetCustomAligned(AllocateForBullet, FreeForBullet);
        }
    });
}

}  // namespace Engine::detail
