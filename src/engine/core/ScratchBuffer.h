#pragma once
// ScratchBuffer<T>: a vector reused from call to call whose contents never
// outlive the call. Borrow hands it out empty and the lease empties it again
// when it ends, on every way out of the call, keeping the storage: a steady
// caller allocates nothing, and a list of pointers kept by a long-lived
// service holds none of them while the objects they point at may die.
//
//     auto units = _units.Borrow();
//     units->push_back(&unit);
//
// One lease at a time: borrowing again before the lease ended is a misuse.
#include <vector>

#include "engine/core/Assert.h"

namespace Engine {

template <class T>
class ScratchBuffer {
public:
    class [[nodiscard]] Lease {
    public:
        explicit Lease(ScratchBuffer& buffer) : _buffer(buffer) {
            VOLLEY_ASSERT(
                !buffer._leased,
                "a scratch buffer is lent once at a time: finish with the lease before borrowing it again");
            buffer._leased = true;
        }
        ~Lease() {
            _buffer._items.clear();
            _buffer._leased = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return _buffer._items; }
        std::vector<T>* operator->() const { return &_buffer._items; }

    private:
        ScratchBuffer& _buffer;
    };

    ScratchBuffer() = default;
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    Lease Borrow() { return Lease(*this); }
    // Holds nothing: true whenever no lease is out.
    bool Empty() const { return _items.empty(); }

private:
    std::vector<T> _items;
    bool _leased = false;
};

}  // namespace Engine
