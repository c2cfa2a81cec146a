#pragma once
// An allocator for small objects that are made and dropped all the time in
// steady frames (stream subscriptions, tweens and their handles): freed
// blocks go to a free list of their type and are handed out again, and new
// blocks are carved from slabs of many, so the heap is touched once per slab
// rather than once per object while the game grows into its busiest moment.
// Use it with std::allocate_shared (MakePooled). One list per type and
// thread; the slabs go back to the heap when the thread ends.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Engine {

namespace Detail {

template <class T>
class BlockFreeList {
public:
    static constexpr std::size_t SlabBlocks = 64;

    ~BlockFreeList() {
        for (void* slab : _slabs) {
            ::operator delete(slab);
        }
        Gone() = true;
    }

    static BlockFreeList& Get() {
        thread_local BlockFreeList list;
        return list;
    }
    // True once this thread's list is destroyed: later objects come from the
    // heap, and late frees are left alone (their slab went with the list).
    static bool& Gone() {
        thread_local bool gone = false;
        return gone;
    }

    void* Take() {
        if (_blocks.empty()) {
            AddSlab();
        }
        void* block = _blocks.back();
        _blocks.pop_back();
        return block;
    }
    void Give(void* block) { _blocks.push_back(block); }

private:
    // Blocks are a multiple of T's alignment apart, so each is aligned.
    void AddSlab() {
        auto* slab = static_cast<std::byte*>(::operator new(SlabBlocks * sizeof(T)));
        _slabs.push_back(slab);
        _blocks.reserve(_slabs.size() * SlabBlocks);
        for (std::size_t i = SlabBlocks; i-- > 0;) {
            _blocks.push_back(slab + i * sizeof(T));
        }
    }

    std::vector<void*> _blocks;
    std::vector<void*> _slabs;
};

}  // namespace Detail

template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                      "over-aligned types need their own pool");
        if (count != 1 || Detail::BlockFreeList<T>::Gone()) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(Detail::BlockFreeList<T>::Get().Take());
    }

    void deallocate(T* pointer, std::size_t count) noexcept {
        if (count != 1) {
            ::operator delete(pointer);
            return;
        }
        if (!Detail::BlockFreeList<T>::Gone()) {
            Detail::BlockFreeList<T>::Get().Give(pointer);
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared for objects that come and go in steady frames.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

// Makes sure that the next `count` objects of MakePooled<T>() take free
// blocks rather than the heap: for set-up time, ahead of a phase that makes
// them in its frames. The objects held meanwhile are made from copies of
// `args` (none: T is default-constructed).
template <class T, class... Args>
void ReservePooled(std::size_t count, const Args&... args) {
    std::vector<std::shared_ptr<T>> held;
    held.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        held.push_back(MakePooled<T>(args...));
    }
}

namespace Detail {

template <std::size_t Size>
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) SizedBlock {
    std::byte Bytes[Size];
};

// Pools raw blocks of a size known only at run time (coroutine frames), in
// classes of 64 bytes up to 1 KiB; bigger blocks come from the heap. The
// size given back must be the size asked for.
class SizedPool {
public:
    static void* Allocate(std::size_t size) {
        if (size <= 64) {
            return Take<64>(size);
        }
        if (size <= 128) {
            return Take<128>(size);
        }
        if (size <= 256) {
            return Take<256>(size);
        }
        if (size <= 512) {
            return Take<512>(size);
        }
        if (size <= 1024) {
            return Take<1024>(size);
        }
        return ::operator new(size);
    }

    static void Free(void* block, std::size_t size) noexcept {
        if (size <= 64) {
            Give<64>(block);
        } else if (size <= 128) {
            Give<128>(block);
        } else if (size <= 256) {
            Give<256>(block);
        } else if (size <= 512) {
            Give<512>(block);
        } else if (size <= 1024) {
            Give<1024>(block);
        } else {
            ::operator delete(block);
        }
    }

private:
    template <std::size_t Class>
    static void* Take(std::size_t size) {
        using List = BlockFreeList<SizedBlock<Class>>;
        return List::Gone() ? ::operator new(size) : List::Get().Take();
    }
    // Late frees are left alone once the list is gone, as in PoolAllocator.
    template <std::size_t Class>
    static void Give(void* block) noexcept {
        using List = BlockFreeList<SizedBlock<Class>>;
        if (!List::Gone()) {
            List::Get().Give(block);
        }
    }
};

}  // namespace Detail

}  // namespace Engine
