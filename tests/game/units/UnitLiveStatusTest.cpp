/*
 * Checks the one-way life status of a unit: it starts alive, and the first call of Dead or Explode
 * settles it for good. Status carries the state, IsDead turns it into a boolean stream, and
 * ExplosionData keeps what the deciding explosion passed in. All of it happens on a bare object
 * within the calls themselves, so no world or frames are needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "units/UnitLiveStatus.h"

using Volley::ExplosionData;
using Volley::UnitLiveStatus;
using State = UnitLiveStatus::State;

namespace {
const ExplosionData First{{1.0f, 0.0f, 2.0f}, 5.0f, 100.0f, 1.0f};
const ExplosionData Second{{7.0f, 0.0f, 7.0f}, 3.0f, 50.0f, 0.5f};
}  // namespace

TEST(UnitLiveStatus, StartsAliveAndHandsFalseToANewSubscriber) {
    UnitLiveStatus status;
    EXPECT_EQ(status.Status().Value(), State::Alive);
    std::vector<bool> seen;
    auto s = status.IsDead().Subscribe([&](bool v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(status.ExplosionData(), ExplosionData{});
}

TEST(UnitLiveStatus, TheFirstDeathWinsAndIsDeadChangesOnce) {
    struct Case {
        const char* Name;
        bool ExplodeFirst;
        State Final;
        ExplosionData Stored;
    };
    // After a plain death the stored data must stay at its default: the explosion that came too
    // late may change neither the state nor the data.
    const Case cases[] = {
        {"Dead then Explode", false, State::Dead, ExplosionData{}},
        {"Explode then Dead", true, State::Exploded, First},
    };
    for (const auto& c : cases) {
        UnitLiveStatus status;
        std::vector<bool> seen;
        auto s = status.IsDead().Subscribe([&](bool v) { seen.push_back(v); });
        if (c.ExplodeFirst) {
            status.Explode(First);
            status.Dead();
            status.Explode(Second);
        } else {
            status.Dead();
            status.Explode(First);
            status.Dead();
        }
        EXPECT_EQ(status.Status().Value(), c.Final) << c.Name;
        EXPECT_EQ(status.ExplosionData(), c.Stored) << c.Name;
        // Dead and Exploded both count as dead, so there is one true after the initial false,
        // whatever calls follow.
        EXPECT_EQ(seen, (std::vector<bool>{false, true})) << c.Name;
    }
}

TEST(UnitLiveStatus, TheExplosionIsStoredBeforeSubscribersWake) {
    UnitLiveStatus status;
    ExplosionData seenByWatcher;
    // This runs inside Explode, at the moment the state changes. If the state were published
    // before the data was stored, seenByWatcher would end up with the zeros of default data.
    auto s = status.Status().Subscribe([&](const State& state) {
        if (state == State::Exploded) {
            seenByWatcher = status.ExplosionData();
        }
    });
    status.Explode(First);
    EXPECT_EQ(seenByWatcher, First);
}
