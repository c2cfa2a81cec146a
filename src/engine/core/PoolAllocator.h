#pragma once
// An allocator for small objects that are made and dropped all the time in
// steady frames (stream subscriptions, tweens and their handles): freed
// blocks go to a free list of their type and are handed out again, so once
// the game has seen its busiest moment it no longer touches the heap for
// them. Use it with std::allocate_shared. One list per type and thread; the
// lists give their blocks back to the heap when the thread ends.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Engine {

namespace Detail {

template <class T>
class BlockFreeList {
public:
    ~BlockFreeList() {
        for (void* block : _blocks) {
            ::operator delete(block);
        }
        Gone() = true;
    }

    static BlockFreeList& Get() {
        thread_local BlockFreeList list;
        return list;
    }
    // True once this thread's list is destroyed: late frees go to the heap.
    static bool& Gone() {
        thread_local bool gone = false;
        return gone;
    }

    void* Take() {
        if (_blocks.empty()) {
            return ::operator new(sizeof(T));
        }
        void* block = _blocks.back();
        _blocks.pop_back();
        return block;
    }
    void Give(void* block) { _blocks.push_back(block); }

private:
    std::vector<void*> _blocks;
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
        if (count != 1 || Detail::BlockFreeList<T>::Gone()) {
            ::operator delete(pointer);
            return;
        }
        Detail::BlockFreeList<T>::Get().Give(pointer);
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

}  // namespace Engine
