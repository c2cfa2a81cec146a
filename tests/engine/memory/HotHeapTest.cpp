#include "engine/memory/HotHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Engine::HotHeap;

#if defined(__SANITIZE_ADDRESS__)
#define VOLLEY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLLEY_TEST_ASAN 1
#endif
#endif

namespace {

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

struct Request {
    std::size_t Size;
    std::size_t Alignment;
};

}  // namespace

// Every block is aligned as asked, fully writable, and overlaps no other:
// small, class-boundary, over-aligned and single-mapping sizes alike.
TEST(HotHeap, BlocksAreAlignedWritableAndDisjoint) {
    HotHeap heap(HotHeap::HugePage);
    const std::vector<Request> requests{
        {1, 1},
        {16, 16},
        {17, 16},
        {112, 16},
        {113, 16},
        {160, 16},
        {161, 16},
        {24, 64},
        {700, 64},
        {100, 4096},
        {(1u << 20) - 16, 16},
        {1u << 20, 16},
        {3u << 20, 16},
        {5000, 2048},
        {0, 16},
    };
    std::vector<void*> blocks;
    for (const Request& request : requests) {
        void* block = heap.Allocate(request.Size, request.Alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(Address(block) % request.Alignment, 0u) << request.Size << " aligned " << request.Alignment;
        EXPECT_EQ(Address(block) % 16, 0u);
        std::memset(block, 0xA5, request.Size);
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            std::uintptr_t a = Address(blocks[i]);
            std::uintptr_t b = Address(blocks[j]);
            std::size_t sizeA = std::max<std::size_t>(requests[i].Size, 1);
            std::size_t sizeB = std::max<std::size_t>(requests[j].Size, 1);
            EXPECT_TRUE(a + sizeA <= b || b + sizeB <= a) << i << " overlaps " << j;
        }
    }
    EXPECT_EQ(heap.GetStats().LiveBlocks, requests.size());
    for (void* block : blocks) {
        heap.Free(block);
    }
    EXPECT_EQ(heap.GetStats().LiveBlocks, 0u);
    EXPECT_EQ(heap.GetStats().LiveBytes, 0u);
    // The single mappings of the biggest blocks went back to the system.
    EXPECT_EQ(heap.GetStats().MappedBytes,
              heap.GetStats().MappedBytes / HotHeap::HugePage * HotHeap::HugePage);
    EXPECT_LE(heap.GetStats().MappedBytes, 2 * HotHeap::HugePage);
}

// Consecutive requests lie side by side, whatever their sizes, so what one
// template copy makes together shares pages and cache lines.
TEST(HotHeap, ConsecutiveBlocksAreCarvedSideBySide) {
    HotHeap heap;
    void* a = heap.Allocate(40);
    void* b = heap.Allocate(200);
    void* c = heap.Allocate(24);
    EXPECT_GT(Address(b), Address(a));
    EXPECT_LT(Address(b) - Address(a), 128u);
    EXPECT_GT(Address(c), Address(b));
    EXPECT_LT(Address(c) - Address(b), 320u);
    heap.Free(a);
    heap.Free(b);
    heap.Free(c);
}

// Freed blocks are handed out again before anything new is carved: the same
// workload made and dropped over and over never raises the high-water mark
// past its first round.
TEST(HotHeap, ARepeatedWorkloadKeepsItsHighWaterMark) {
    HotHeap heap(HotHeap::HugePage);
    auto round = [&heap](int salt) {
        std::vector<void*> blocks;
        for (int i = 0; i < 3000; ++i) {
            std::size_t size = static_cast<std::size_t>((i * 37 + salt) % 3000 + 1);
            blocks.push_back(heap.Allocate(size, i % 7 == 0 ? 64 : 16));
        }
        // Dropped out of order, as a level's objects are.
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            heap.Free(blocks[i]);
        }
        for (std::size_t i = 1; i < blocks.size(); i += 2) {
            heap.Free(blocks[i]);
        }
    };
    round(0);
    HotHeap::Stats first = heap.GetStats();
    EXPECT_GT(first.CarvedBytes, 0u);
    for (int i = 0; i < 20; ++i) {
        round(0);
    }
    HotHeap::Stats last = heap.GetStats();
    EXPECT_EQ(last.CarvedBytes, first.CarvedBytes);
    EXPECT_EQ(last.MappedBytes, first.MappedBytes);
    EXPECT_EQ(last.LiveBlocks, 0u);
}

TEST(HotHeap, OwnsOnlyItsOwnMemory) {
    HotHeap heap;
    HotHeap other;
    void* mine = heap.Allocate(64);
    void* big = heap.Allocate(3u << 20);
    void* theirs = other.Allocate(64);
    void* general = std::malloc(64);
    EXPECT_TRUE(heap.Owns(mine));
    EXPECT_TRUE(heap.Owns(big));
    EXPECT_FALSE(heap.Owns(theirs));
    EXPECT_FALSE(heap.Owns(general));
    EXPECT_FALSE(heap.Owns(nullptr));
    heap.Free(big);
    EXPECT_FALSE(heap.Owns(big));
    heap.Free(mine);
    other.Free(theirs);
    std::free(general);
    heap.Free(nullptr);
}

// The navigation mesh is built on a worker thread while the frame goes on.
TEST(HotHeap, ThreadsShareOneHeap) {
    HotHeap heap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&heap, t] {
            std::vector<unsigned char*> blocks;
            for (int i = 0; i < 2000; ++i) {
                auto size = static_cast<std::size_t>(16 + (i * 13 + t) % 500);
                auto* block = static_cast<unsigned char*>(heap.Allocate(size));
                std::memset(block, t, size);
                blocks.push_back(block);
                if (i % 3 == 0) {
                    heap.Free(blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (unsigned char* block : blocks) {
                EXPECT_EQ(*block, t);
                heap.Free(block);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(heap.GetStats().LiveBlocks, 0u);
}

#if defined(__GLIBC__) && !defined(VOLLEY_TEST_ASAN)
// The general heap was grown at start-up into a range advised for huge pages:
// a block the game allocates now lies in a mapping flagged for them ("hg").
TEST(HotHeap, TheGeneralHeapIsAdvisedForHugePages) {
    if (!HotHeap::InUse()) {
        GTEST_SKIP() << "VOLLEY_HOT_HEAP=off";
    }
    // Big enough to reach past the first huge-page boundary of the range.
    std::vector<char> block(std::size_t{4} << 20);
    std::uintptr_t address = Address(&block.back());
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    bool found = false;
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = address >= begin && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found = true;
            EXPECT_NE(line.find(" hg"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(found);
}
#endif

#ifdef VOLLEY_TEST_ASAN
// The sanitizer still sees the heap's blocks: a freed block, the slack of a
// block's size class and a block's header are out of bounds.
TEST(HotHeapDeathTest, TheSanitizerSeesStrayAccesses) {
    HotHeap heap;
    auto* freed = static_cast<volatile char*>(heap.Allocate(64));
    heap.Free(const_cast<char*>(freed));
    EXPECT_DEATH(freed[8] = 1, "use-after-poison");
    auto* block = static_cast<volatile char*>(heap.Allocate(40));
    EXPECT_DEATH(block[40] = 1, "use-after-poison");
    EXPECT_DEATH(block[-8] = 1, "use-after-poison");
    block[39] = 1;
    heap.Free(const_cast<char*>(block));
}
#endif
