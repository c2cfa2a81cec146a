#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

// With VOLLEY_ALLOC_TRACE set, each call of AllocationCount() toggles
// tracing: the benchmarks read the count before and after their steady
// frames (and around paused set-up), so tracing covers exactly the frames
// that are counted. Distinct call stacks are kept in a fixed table, never on
// the heap, and printed at exit as module+offset pairs for addr2line.
constexpr int TraceDepth = 24;
constexpr int TraceSlots = 512;

struct TraceSlot {
    void* Frames[TraceDepth];
    int Depth = 0;
    std::uint64_t Count = 0;
};

TraceSlot g_slots[TraceSlots];
bool g_traceEnabled = false;
bool g_traceArmed = false;
thread_local bool t_inTrace = false;

void PrintTraces() {
    for (const TraceSlot& slot : g_slots) {
        if (slot.Count == 0) {
            continue;
        }
        std::fprintf(stderr, "alloc-trace: %llu allocations\n", static_cast<unsigned long long>(slot.Count));
        for (int i = 0; i < slot.Depth; ++i) {
            Dl_info info{};
            if (dladdr(slot.Frames[i], &info) != 0 && info.dli_fname != nullptr) {
                std::fprintf(
                    stderr, "  %s 0x%lx\n", info.dli_fname,
                    static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(slot.Frames[i]) -
                                               reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1));
            }
        }
    }
}

struct TraceSetup {
    TraceSetup() {
        if (std::getenv("VOLLEY_ALLOC_TRACE") != nullptr) {
            // The first backtrace loads the unwinder, which may allocate.
            void* frames[2];
            backtrace(frames, 2);
            g_traceEnabled = true;
            std::atexit(PrintTraces);
        }
    }
};
TraceSetup g_traceSetup;

void Trace() {
    if (!g_traceArmed || t_inTrace) {
        return;
    }
    t_inTrace = true;
    void* frames[TraceDepth];
    int depth = backtrace(frames, TraceDepth);
    std::uintptr_t hash = 1469598103u;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211u;
    }
    for (int probe = 0; probe < TraceSlots; ++probe) {
        TraceSlot& slot = g_slots[(hash + static_cast<std::uintptr_t>(probe)) % TraceSlots];
        bool same = slot.Depth == depth;
        for (int i = 0; same && i < depth; ++i) {
            same = slot.Frames[i] == frames[i];
        }
        if (slot.Count == 0 || same) {
            if (slot.Count == 0) {
                slot.Depth = depth;
                for (int i = 0; i < depth; ++i) {
                    slot.Frames[i] = frames[i];
                }
            }
            ++slot.Count;
            break;
        }
    }
    t_inTrace = false;
}

}  // namespace

namespace Bench {
std::uint64_t AllocationCount() {
    if (g_traceEnabled) {
        g_traceArmed = !g_traceArmed;
    }
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace Bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traceEnabled) {
        Trace();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
