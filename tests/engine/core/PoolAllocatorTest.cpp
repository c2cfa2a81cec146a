#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PoolAllocator.h"

namespace {

struct Counted {
    explicit Counted(int& alive, std::string name) : Alive(alive), Name(std::move(name)) { ++Alive; }
    ~Counted() { --Alive; }
    int& Alive;
    std::string Name;
};

// A block freed by the last owner is the next one handed out, and every
// object is built and destroyed exactly once.
TEST(PoolAllocator, FreedBlocksAreHandedOutAgainAndObjectsStillDie) {
    int alive = 0;
    std::vector<std::shared_ptr<Counted>> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(Engine::MakePooled<Counted>(alive, "first"));
    }
    EXPECT_EQ(alive, 4);
    std::vector<const Counted*> addresses;
    for (const auto& object : first) {
        addresses.push_back(object.get());
    }
    std::weak_ptr<Counted> watcher = first[0];
    first.clear();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(watcher.expired());
    watcher.reset();  // a weak owner keeps the block, as with make_shared

    std::vector<std::shared_ptr<Counted>> second;
    for (int i = 0; i < 4; ++i) {
        second.push_back(Engine::MakePooled<Counted>(alive, "second"));
    }
    for (const auto& object : second) {
        EXPECT_NE(std::find(addresses.begin(), addresses.end(), object.get()), addresses.end());
        EXPECT_EQ(object->Name, "second");
    }
    EXPECT_EQ(alive, 4);
}

}  // namespace
