#include "engine/memory/HotHeap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string_view>

#include "engine/core/Assert.h"

#if defined(__SANITIZE_ADDRESS__)
#define VOLLEY_HOT_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLLEY_HOT_HEAP_ASAN 1
#endif
#endif

#ifdef VOLLEY_HOT_HEAP_ASAN
#include <sanitizer/asan_interface.h>
#endif

#if defined(__GLIBC__) && !defined(VOLLEY_HOT_HEAP_ASAN)
#include <malloc.h>
#include <unistd.h>
#define VOLLEY_GENERAL_HEAP_ADVICE 1
#endif

namespace Engine {

namespace {

// Before every block handed out, and at the start of every free block.
struct alignas(16) BlockHeader {
    std::uint32_t Class;
    // From the start of the carved block (or single mapping) to the block
    // handed out: non-zero only when more than 16-byte alignment was asked.
    std::uint32_t Offset;
    // A free block: the next free block of its class. A single mapping: its
    // length.
    std::uintptr_t Link;
};
static_assert(sizeof(BlockHeader) == 16);

constexpr std::uint32_t SingleClass = 0xFFFFu;
constexpr std::size_t SmallStep = 16;
constexpr std::size_t SmallLimit = 128;
constexpr std::size_t LargestClass = std::size_t{1} << 20;

// 32 to 128 in steps of 16, then four classes per doubling up to 1 MiB: a
// block wastes at most a fifth of itself.
constexpr std::size_t ClassCount = (SmallLimit / SmallStep - 1) + 4 * 13;

constexpr std::array<std::size_t, ClassCount> MakeClassSizes() {
    std::array<std::size_t, ClassCount> sizes{};
    std::size_t i = 0;
    for (std::size_t size = 2 * SmallStep; size <= SmallLimit; size += SmallStep) {
        sizes[i++] = size;
    }
    for (std::size_t base = SmallLimit; base < LargestClass; base *= 2) {
        for (std::size_t step = 1; step <= 4; ++step) {
            sizes[i++] = base + step * (base / 4);
        }
    }
    return sizes;
}
constexpr std::array<std::size_t, ClassCount> ClassSizes = MakeClassSizes();
static_assert(ClassSizes.back() == LargestClass);

std::uint32_t ClassOf(std::size_t bytes) {
    auto found = std::lower_bound(ClassSizes.begin(), ClassSizes.end(), bytes);
    return static_cast<std::uint32_t>(found - ClassSizes.begin());
}

std::size_t RoundUp(std::size_t value, std::size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

void Poison([[maybe_unused]] std::uintptr_t begin, [[maybe_unused]] std::size_t bytes) {
#ifdef VOLLEY_HOT_HEAP_ASAN
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(begin), bytes);
#endif
}

void Unpoison([[maybe_unused]] std::uintptr_t begin, [[maybe_unused]] std::size_t bytes) {
#ifdef VOLLEY_HOT_HEAP_ASAN
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(begin), bytes);
#endif
}

BlockHeader& HeaderAt(std::uintptr_t address) {
    return *reinterpret_cast<BlockHeader*>(address);
}

// `bytes` of fresh memory at a 2 MiB boundary, advised for huge pages.
std::uintptr_t MapAligned(std::size_t bytes) {
    std::size_t reserve = bytes + HotHeap::HugePage;
    void* mapped = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t aligned = RoundUp(begin, HotHeap::HugePage);
    if (aligned > begin) {
        munmap(mapped, aligned - begin);
    }
    std::uintptr_t end = aligned + bytes;
    if (begin + reserve > end) {
        munmap(reinterpret_cast<void*>(end), begin + reserve - end);
    }
#ifdef MADV_HUGEPAGE
    // Only advice: refused, the pages stay small.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return aligned;
}

// Before main: the heap is prepared before the game builds anything.
[[maybe_unused]] const bool g_generalHeapPrepared = (HotHeap::PrepareGeneralHeap(), true);

}  // namespace

void HotHeap::PrepareGeneralHeap() {
#ifdef VOLLEY_GENERAL_HEAP_ADVICE
    static std::once_flag once;
    std::call_once(once, [] {
        if (!InUse()) {
            return;
        }
        // The heap grows by what a request lacks plus the top pad; one
        // request with a big pad reserves the whole range in one step, with
        // only its first pages touched. Freed, it stays as the heap's top
        // (never trimmed), and later requests are cut from it.
        constexpr std::size_t Reserve = std::size_t{256} << 20;
        constexpr std::size_t Probe = std::size_t{4} << 20;
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::size_t{1} << 30));
        mallopt(M_TOP_PAD, static_cast<int>(Reserve));
        auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
        // Volatile: the compiler may not drop the pair as a block nobody uses.
        void* volatile probe = std::malloc(Probe);
        auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
        std::free(probe);
        mallopt(M_TOP_PAD, 128 << 10);
        auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::uintptr_t begin = RoundUp(before, page);
        if (after > begin + HugePage) {
            // Only advice: refused, the pages stay small.
            madvise(reinterpret_cast<void*>(begin), (after - begin) / page * page, MADV_HUGEPAGE);
        }
    });
#endif
}

HotHeap::HotHeap(std::size_t chunkBytes)
    : _chunkBytes(RoundUp(std::max(chunkBytes, HugePage), HugePage)), _freeLists(ClassCount, nullptr) {}

HotHeap::~HotHeap() {
    for (const Region& region : _chunks) {
        Unpoison(region.Begin, region.End - region.Begin);
        munmap(reinterpret_cast<void*>(region.Begin), region.End - region.Begin);
    }
    for (const Region& region : _singles) {
        Unpoison(region.Begin, region.End - region.Begin);
        munmap(reinterpret_cast<void*>(region.Begin), region.End - region.Begin);
    }
}

HotHeap& HotHeap::Shared() {
    static HotHeap* heap = new HotHeap();
    return *heap;
}

bool HotHeap::InUse() {
#ifdef VOLLEY_HOT_HEAP_ASAN
    return false;
#else
    static const bool inUse = [] {
        const char* setting = std::getenv("VOLLEY_HOT_HEAP");
        return setting == nullptr || std::string_view(setting) != "off";
    }();
    return inUse;
#endif
}

void* HotHeap::Allocate(std::size_t size, std::size_t alignment) {
    VOLLEY_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0, "alignment is a power of two");
    alignment = std::max(alignment, alignof(BlockHeader));
    std::size_t need = RoundUp(std::max<std::size_t>(size, 1), SmallStep) + sizeof(BlockHeader) +
                       (alignment - alignof(BlockHeader));
    std::lock_guard lock(_mutex);
    if (need > LargestClass) {
        return AllocateSingle(size, alignment);
    }
    std::uint32_t cls = ClassOf(need);
    std::uintptr_t block = 0;
    if (void* free = _freeLists[cls]) {
        block = reinterpret_cast<std::uintptr_t>(free);
        _freeLists[cls] = reinterpret_cast<void*>(HeaderAt(block).Link);
    } else {
        block = reinterpret_cast<std::uintptr_t>(Carve(ClassSizes[cls]));
    }
    Poison(block, sizeof(BlockHeader));
    std::uintptr_t result = RoundUp(block + sizeof(BlockHeader), alignment);
    Unpoison(result - sizeof(BlockHeader), sizeof(BlockHeader));
    HeaderAt(result - sizeof(BlockHeader)) = {cls, static_cast<std::uint32_t>(result - block), 0};
    // The header is poisoned while the block is out: a write below the block
    // is caught.
    Poison(result - sizeof(BlockHeader), sizeof(BlockHeader));
    Unpoison(result, size);
    _stats.LiveBytes += ClassSizes[cls];
    ++_stats.LiveBlocks;
    ++_stats.Allocations;
    return reinterpret_cast<void*>(result);
}

void HotHeap::Free(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    auto address = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t headerAddress = address - sizeof(BlockHeader);
    std::lock_guard lock(_mutex);
    VOLLEY_ASSERT(OwnsLocked(address), "HotHeap::Free takes only this heap's blocks");
    Unpoison(headerAddress, sizeof(BlockHeader));
    BlockHeader header = HeaderAt(headerAddress);
    --_stats.LiveBlocks;
    if (header.Class == SingleClass) {
        std::uintptr_t begin = address - header.Offset;
        std::size_t length = header.Link;
        _singles.erase(std::find_if(_singles.begin(), _singles.end(),
                                    [&](const Region& region) { return region.Begin == begin; }));
        _stats.LiveBytes -= length;
        _stats.MappedBytes -= length;
        Unpoison(begin, length);
        munmap(reinterpret_cast<void*>(begin), length);
        return;
    }
    VOLLEY_ASSERT(header.Class < ClassCount,
                  "HotHeap::Free found no block header: freed twice or overwritten");
    std::size_t classBytes = ClassSizes[header.Class];
    std::uintptr_t start = address - header.Offset;
    Poison(start, classBytes);
    Unpoison(start, sizeof(BlockHeader));
    HeaderAt(start) = {header.Class, 0, reinterpret_cast<std::uintptr_t>(_freeLists[header.Class])};
    _freeLists[header.Class] = reinterpret_cast<void*>(start);
    _stats.LiveBytes -= classBytes;
}

bool HotHeap::Owns(const void* block) const noexcept {
    std::lock_guard lock(_mutex);
    return OwnsLocked(reinterpret_cast<std::uintptr_t>(block));
}

bool HotHeap::FreeIfOwned(void* block) noexcept {
    if (!Owns(block)) {
        return false;
    }
    Free(block);
    return true;
}

HotHeap::Stats HotHeap::GetStats() const {
    std::lock_guard lock(_mutex);
    return _stats;
}

bool HotHeap::OwnsLocked(std::uintptr_t address) const noexcept {
    auto inside = [&](const Region& region) { return address >= region.Begin && address < region.End; };
    return std::any_of(_chunks.begin(), _chunks.end(), inside) ||
           std::any_of(_singles.begin(), _singles.end(), inside);
}

void* HotHeap::Carve(std::size_t bytes) {
    if (_limit - _cursor < bytes) {
        // The rest of the old chunk stays unused: at most a block's worth.
        AddChunk();
    }
    std::uintptr_t block = _cursor;
    _cursor += bytes;
    _stats.CarvedBytes += bytes;
    return reinterpret_cast<void*>(block);
}

void HotHeap::AddChunk() {
    std::uintptr_t begin = MapAligned(_chunkBytes);
    Poison(begin, _chunkBytes);
    _chunks.push_back({begin, begin + _chunkBytes});
    _cursor = begin;
    _limit = begin + _chunkBytes;
    _stats.MappedBytes += _chunkBytes;
}

void* HotHeap::AllocateSingle(std::size_t size, std::size_t alignment) {
    std::size_t length = RoundUp(size + sizeof(BlockHeader) + alignment, HugePage);
    std::uintptr_t begin = MapAligned(length);
    std::uintptr_t result = RoundUp(begin + sizeof(BlockHeader), alignment);
    _singles.push_back({begin, begin + length});
    HeaderAt(result - sizeof(BlockHeader)) = {SingleClass, static_cast<std::uint32_t>(result - begin),
                                              length};
    Poison(result - sizeof(BlockHeader), sizeof(BlockHeader));
    _stats.MappedBytes += length;
    _stats.LiveBytes += length;
    ++_stats.LiveBlocks;
    ++_stats.Allocations;
    return reinterpret_cast<void*>(result);
}

}  // namespace Engine
