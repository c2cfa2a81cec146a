/*
 * Checks that a borrowed vector is emptied but keeps its storage however the borrowing scope is
 * left, and that a second Borrow during a running one dies. FillAndLeave provides the three ways
 * out and hands back the address of the storage, which the first test compares from call to call.
 */
#include "engine/core/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/AssertDeathTest.h"

namespace {

using Engine::ScratchBuffer;

// Fills the buffer and leaves by `exit`: a return, an early return, or a throw.
enum class Exit { Return, EarlyReturn, Throw };

const int* FillAndLeave(ScratchBuffer<int>& buffer, Exit exit) {
    auto items = buffer.Borrow();
    for (int i = 0; i < 100; ++i) {
        items->push_back(i);
    }
    // Read before any of the exits; callers only compare this address and never read through it.
    const int* storage = items->data();
    if (exit == Exit::Throw) {
        throw std::runtime_error("leaving");
    }
    if (exit == Exit::EarlyReturn) {
        return storage;
    }
    items->push_back(100);  // within the capacity reserved below
    return storage;
}

class ScratchBufferDeathTest : public AssertTesting::AssertDeathTest {};

}  // namespace

TEST(ScratchBuffer, EveryWayOutOfTheCallEmptiesItAndTheStorageIsKept) {
    ScratchBuffer<int> buffer;
    {
        // The inner scope ends this lease before FillAndLeave borrows in turn. 128 places cover
        // its 101 pushes, so no push reallocates and the addresses stay comparable.
        auto items = buffer.Borrow();
        items->reserve(128);
    }
    const int* first = FillAndLeave(buffer, Exit::Return);
    for (Exit exit : {Exit::Return, Exit::EarlyReturn, Exit::Throw}) {
        const int* storage = nullptr;
        try {
            storage = FillAndLeave(buffer, exit);
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(buffer.Empty()) << static_cast<int>(exit);
        // After a throw the assignment never happened and `storage` is still null, so there is no
        // address to compare.
        if (exit != Exit::Throw) {
            EXPECT_EQ(storage, first) << "no new storage: " << static_cast<int>(exit);
        }
    }
    auto items = buffer.Borrow();
    EXPECT_TRUE(items->empty());
    EXPECT_GE(items->capacity(), 128u);
}

TEST_F(ScratchBufferDeathTest, BorrowingAgainBeforeTheLeaseEnded) {
    ScratchBuffer<int> buffer;
    // The named local keeps the first lease alive while the second Borrow runs.
    auto items = buffer.Borrow();
    EXPECT_DEATH(static_cast<void>(buffer.Borrow()), "lent once at a time");
}
