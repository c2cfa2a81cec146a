#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/FrameStreams.h"
#include "engine/rx/Subject.h"

using namespace Engine;

namespace {

// Drives time and frame streams the way the application's frame does.
struct FrameDriver {
    Time time;
    FrameStreams streams{time};

    void Frame(float delta = 1.0f / 60.0f) {
        time.Advance(delta);
        streams.PublishUpdate();
        streams.PublishTimers();
        streams.PublishLateUpdate();
        streams.PublishEndOfFrame();
    }
};

}  // namespace

TEST(FrameStreams, EveryUpdateFirstFiresOnTheNextFrame) {
    FrameDriver driver;
    driver.Frame();
    int calls = 0;
    auto subscription = EveryUpdate().Subscribe([&](const int64_t&) { ++calls; });
    driver.streams.PublishUpdate();  // same frame: nothing
    EXPECT_EQ(calls, 0);
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(calls, 2);
}

TEST(FrameStreams, TimerRunsOnGameTimeUnlessReal) {
    FrameDriver driver;
    int gameFired = 0;
    int realFired = 0;
    auto game = Timer(1.0f).Subscribe([&](const Unit&) { ++gameFired; });
    auto real = Timer(1.0f, TimerClock::Real).Subscribe([&](const Unit&) { ++realFired; });
    driver.time.SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) {
        driver.Frame();
    }
    EXPECT_EQ(gameFired, 0);
    EXPECT_EQ(realFired, 1);
    for (int i = 0; i < 60; ++i) {
        driver.Frame();
    }
    EXPECT_EQ(gameFired, 1);
    EXPECT_EQ(realFired, 1);
}

TEST(FrameStreams, ZeroTimerFiresOnTheNextFrameAndStopsWithTimeScaleZero) {
    FrameDriver driver;
    int fired = 0;
    auto zero = Timer(0.0f).Subscribe([&](const Unit&) { ++fired; });
    driver.streams.PublishTimers();
    EXPECT_EQ(fired, 0);
    driver.Frame();
    EXPECT_EQ(fired, 1);

    int stopped = 0;
    driver.time.SetTimeScale(0.0f);
    auto frozen = Timer(0.1f).Subscribe([&](const Unit&) { ++stopped; });
    for (int i = 0; i < 100; ++i) {
        driver.Frame();
    }
    EXPECT_EQ(stopped, 0);
}

TEST(FrameStreams, PauseAndFocusPublishOnlyChangesWithoutReplay) {
    FrameDriver driver;
    driver.streams.SetPaused(true);
    std::vector<bool> pauses;
    auto subscription = OnApplicationPause().Subscribe([&](const bool& v) { pauses.push_back(v); });
    driver.streams.SetPaused(true);
    driver.streams.SetPaused(false);
    driver.streams.SetPaused(false);
    EXPECT_EQ(pauses, (std::vector<bool>{false}));
}

TEST(FrameStreams, BatchFrameDeliversOneBatchAtTheEndOfTheFrame) {
    FrameDriver driver;
    Subject<int> subject;
    std::vector<std::vector<int>> batches;
    auto subscription =
        subject.BatchFrame().Subscribe([&](const std::vector<int>& b) { batches.push_back(b); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_TRUE(batches.empty());
    driver.Frame();
    driver.Frame();
    subject.OnNext(3);
    driver.Frame();
    EXPECT_EQ(batches, (std::vector<std::vector<int>>{{1, 2}, {3}}));
}

// The biggest frame so far makes room for every later one: the batches are
// collected in the larger buffer, whatever a small frame in between did, and
// values sent during a delivery still open the next batch in their order.
TEST(FrameStreams, BatchFrameKeepsTheRoomOfItsBiggestFrame) {
    FrameDriver driver;
    Subject<int> subject;
    std::vector<std::vector<int>> batches;
    std::vector<std::size_t> capacities;
    auto subscription = subject.BatchFrame().Subscribe([&](const std::vector<int>& b) {
        batches.push_back(b);
        capacities.push_back(b.capacity());
        if (b.front() == 20) {
            subject.OnNext(30);
            subject.OnNext(31);
        }
    });
    for (int i = 0; i < 8; ++i) {
        subject.OnNext(i);
    }
    driver.Frame();
    subject.OnNext(10);
    driver.Frame();
    for (int i = 0; i < 6; ++i) {
        subject.OnNext(20 + i);
    }
    driver.Frame();
    subject.OnNext(32);
    driver.Frame();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[1], (std::vector<int>{10}));
    EXPECT_EQ(batches[3], (std::vector<int>{30, 31, 32}));
    for (std::size_t capacity : capacities) {
        EXPECT_GE(capacity, 8u);
    }
}

// Room for timers is made by timers that never fire, and the timers already
// running (and those subscribed during the same frame) keep their time.
TEST(FrameStreams, ReservedTimersFireNothingAndDelayNoOther) {
    FrameDriver driver;
    int fired = 0;
    auto running = Timer(0.0f).Subscribe([&](const Unit&) { ++fired; });
    driver.streams.ReserveTimers(20);
    auto later = Timer(0.0f).Subscribe([&](const Unit&) { fired += 10; });
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(fired, 11);
}

// The timer's state holds the observer; an observer that ends its own
// subscription from inside its callbacks must not pull that state away
// while it still runs.
TEST(FrameStreams, TimerObserverMayEndItsOwnSubscription) {
    FrameDriver driver;
    Subscription subscription;
    int fired = 0;
    int completed = 0;
    subscription = Timer(0.0f).Subscribe(
        [&](const Unit&) {
            ++fired;
            subscription.Dispose();
        },
        [&] { ++completed; });
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completed, 1);
}

// Frame streams stay usable as values: subscribing through a copy made before
// a frame still waits for the frame after the subscription.
TEST(FrameStreams, EveryUpdateValueSubscribedLaterWaitsForTheNextFrame) {
    FrameDriver driver;
    Observable<int64_t> updates = EveryUpdate();
    driver.Frame();
    std::vector<int64_t> frames;
    auto subscription = updates.Subscribe([&](const int64_t& frame) { frames.push_back(frame); });
    driver.streams.PublishUpdate();
    driver.Frame();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], driver.time.FrameCount());
}
