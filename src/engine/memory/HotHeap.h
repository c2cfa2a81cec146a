#pragma once
// HotHeap: where the physics and navigation libraries keep what they walk
// every step (bodies, shapes, broadphase nodes, contact manifolds, the
// crowd's agents and corridors, the navigation mesh). A thousand-soldier
// frame walks tens of megabytes of such data; in 4 KiB pages it costs a TLB
// miss every few objects. Here it comes from big mappings, 2 MiB aligned and
// advised for huge pages (a kernel that refuses, as a phone's may, leaves
// them as ordinary pages and nothing else changes), and consecutive requests
// are carved side by side.
//
// Our own objects stay on the general heap, beside the vectors and strings
// they own (kept apart from those, components cost more than they gained).
// Where the C library allows it, the general heap itself is grown once at
// start-up into a range advised for huge pages (see PrepareGeneralHeap).
//
// Blocks are sorted into size classes; a freed block goes to its class's free
// list and is handed out again before anything new is carved, so a level that
// is unloaded gives its memory to the next one and a run of level changes
// does not grow the heap. Mappings are never returned to the system except
// for the single mappings of very big blocks.
//
// Thread-safe (the navigation mesh is built on a worker thread). Blocks are
// 16-byte aligned unless more is asked for. Under AddressSanitizer the free
// parts of the heap are poisoned, so stray reads and writes are still caught.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

class HotHeap {
public:
    struct Stats {
        std::size_t MappedBytes = 0;  // reserved from the system, big blocks included
        std::size_t CarvedBytes = 0;  // ever carved from the mappings: the high-water mark
        std::size_t LiveBytes = 0;    // in blocks handed out and not yet freed
        std::size_t LiveBlocks = 0;
        std::uint64_t Allocations = 0;  // Allocate calls so far
    };

    // `chunkBytes` is rounded up to a multiple of 2 MiB.
    explicit HotHeap(std::size_t chunkBytes = DefaultChunkBytes);
    HotHeap(const HotHeap&) = delete;
    HotHeap& operator=(const HotHeap&) = delete;
    // Unmaps everything: every block must have been freed or be forgotten.
    ~HotHeap();

    // The process's heap. Never destroyed: the libraries free blocks during
    // static destruction, in no order we control.
    static HotHeap& Shared();
    // Whether the engine keeps its data here: false in sanitizer builds, where
    // it stays on the general heap so that AddressSanitizer's quarantine and
    // leak checks see every block, and when VOLLEY_HOT_HEAP=off is set (for
    // heap profilers). Read once; the same for the whole run.
    static bool InUse();

    // Never null: throws std::bad_alloc when the system has no memory left.
    // `alignment` is a power of two.
    void* Allocate(std::size_t size, std::size_t alignment = 16);
    // Takes null, and only blocks of this heap (see Owns).
    void Free(void* block) noexcept;
    // True when `block` lies in this heap's memory (whether or not it is
    // still handed out): tells its blocks from other allocators' blocks.
    bool Owns(const void* block) const noexcept;
    // Frees `block` when it is this heap's and says so; a block of another
    // allocator (made before the libraries were routed here) is left to the caller.
    bool FreeIfOwned(void* block) noexcept;

    Stats GetStats() const;

    // Grows the C library's heap once into a range advised for huge pages,
    // and keeps blocks of up to 32 MiB in it rather than in mappings of their
    // own, so what the game allocates later lands on huge pages too. Only
    // with the GNU C library, outside sanitizer builds and when the hot heap
    // is in use; elsewhere it does nothing. Runs at start-up by itself; later
    // calls do nothing.
    static void PrepareGeneralHeap();

    static constexpr std::size_t HugePage = std::size_t{2} << 20;
    static constexpr std::size_t DefaultChunkBytes = std::size_t{8} << 20;

private:
    struct Region {
        std::uintptr_t Begin;
        std::uintptr_t End;
    };

    void* Carve(std::size_t bytes);
    void AddChunk();
    void* AllocateSingle(std::size_t bytes, std::size_t alignment);
    bool OwnsLocked(std::uintptr_t address) const noexcept;

    mutable std::mutex _mutex;
    std::size_t _chunkBytes;
    std::vector<Region> _chunks;
    std::vector<Region> _singles;
    std::vector<void*> _freeLists;
    std::uintptr_t _cursor = 0;
    std::uintptr_t _limit = 0;
    Stats _stats;
};

}  // namespace Engine
