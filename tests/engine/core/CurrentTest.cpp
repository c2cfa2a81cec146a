/*
 * Checks that the current service is the newest instance still alive, in whatever order instances
 * are destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Current.h"

namespace {

struct Service : Engine::ScopedCurrent<Service> {
    explicit Service(int id) : Id(id) {}
    int Id;
};

}  // namespace

TEST(ScopedCurrent, NewestLiveInstanceIsCurrentWhateverOrderTheyDieIn) {
    EXPECT_FALSE(Service::HasCurrent());
    // On the heap so that the test chooses the order of destruction; locals would always die
    // newest first.
    auto* first = new Service(1);
    auto* second = new Service(2);
    {
        Service third(3);
        EXPECT_EQ(Service::Current().Id, 3);
    }
    EXPECT_EQ(Service::Current().Id, 2);
    delete first;  // an older one goes first: the newest stays current
    EXPECT_EQ(Service::Current().Id, 2);
    auto* fourth = new Service(4);
    // Again an older instance goes first, now with 4 as the newest.
    delete second;
    EXPECT_EQ(Service::Current().Id, 4);
    delete fourth;
    EXPECT_FALSE(Service::HasCurrent());
}
