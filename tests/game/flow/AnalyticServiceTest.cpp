/*
 * Checks the events a level produces by running the service against an in-memory event list and a
 * clock the test moves by hand. A test starts and finishes levels, lets time pass with Seconds,
 * then compares the readable log and the value of the second event, which is the duration. No real
 * time passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Scene.h"
#include "flow/AnalyticService.h"
#include "progress/GameStorage.h"

using namespace Engine;
using Volley::AnalyticService;

namespace {

// Declaration order matters here: the streams are built on the clock, and the service on the
// storage, the analytics and the streams. The scene owns the storage; the member is just a
// reference to it.
struct AnalyticsWorld {
    Time time;
    FrameStreams streams{time};
    PreferenceStore preferences;
    MemoryAnalytics analytics{[this] { return time.UnscaledTime(); }};
    Scene scene;
    Volley::GameStorage& storage = scene.CreateGameObject("Storage").AddComponent<Volley::GameStorage>();
    AnalyticService service{storage, analytics, streams};

    AnalyticsWorld() {
        scene.Context().Provide(preferences);
        storage.Load();
    }

    void Seconds(float seconds) {
        // Moves the clock in steps of a tenth. For 3 seconds the bound is 30.5, cut to 30 steps;
        // without the added half, a product slightly under 30 would lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
            time.Advance(0.1f);
        }
    }

    // Flattens events to text, leaving out their values, so order and names can be compared in one
    // go. Values are checked separately.
    std::vector<std::string> Log() const {
        std::vector<std::string> log;
        for (const auto& e : analytics.Events()) {
            log.push_back(e.EventKind == AnalyticsEvent::Kind::Design
                              ? "design " + e.Name
                              : std::string(ToString(e.Status)) + " " + e.Name);
        }
        return log;
    }
};

}  // namespace

TEST(AnalyticService, WonAndLostLevelsReportStartDurationAndEndWithOneName) {
    AnalyticsWorld world;
    world.storage.LevelIndex.SetValue(4);
    world.service.StartLevel();
    world.Seconds(3.0f);
    world.service.FinishLevel(false);
    world.service.StartLevel();
    world.service.FinishLevel(true);
    EXPECT_EQ(world.Log(),
              (std::vector<std::string>{"Start Level 4", "design Levels:Duration:4", "Fail Level 4",
                                        "Start Level 4", "design Levels:Duration:4", "Complete Level 4"}));
    // Event 1 is the duration of the lost round. It is a sum of 30 float steps, hence the
    // tolerance.
    EXPECT_NEAR(world.analytics.Events()[1].Value, 3.0f, 1e-3f);
    EXPECT_EQ(world.analytics.Events()[0].Score, 0);
}

TEST(AnalyticService, UnmatchedCallsAreIgnored) {
    AnalyticsWorld world;
    world.service.FinishLevel(true);
    EXPECT_TRUE(world.Log().empty());
    world.service.StartLevel();
    world.Seconds(2.0f);
    world.service.StartLevel();  // no second event, no timer reset
    world.Seconds(1.0f);
    world.service.FinishLevel(true);
    EXPECT_EQ(world.Log(),
              (std::vector<std::string>{"Start Level 0", "design Levels:Duration:0", "Complete Level 0"}));
    // The 2 seconds before the repeated start and the 1 after it add up to 3; a timer reset would
    // have given 1.
    EXPECT_NEAR(world.analytics.Events()[1].Value, 3.0f, 1e-3f);
}

TEST(AnalyticService, DurationLeavesOutPausesAndIgnoresSlowMotion) {
    AnalyticsWorld world;
    world.service.StartLevel();
    world.Seconds(6.0f);
    world.streams.SetPaused(true);
    world.Seconds(60.0f);
    world.streams.SetPaused(false);
    world.time.SetTimeScale(0.1f);
    world.Seconds(4.0f);
    world.service.FinishLevel(true);
    // 6 seconds before the pause plus 4 after it; the paused 60 are left out. The last 4 pass at a
    // tenth of normal speed yet count in full: measured in scaled time the total would be 6.4.
    EXPECT_NEAR(world.analytics.Events()[1].Value, 10.0f, 1e-2f);
}

TEST(AnalyticService, FocusLossFollowedByPauseCountsThePlayedTimeOnce) {
    AnalyticsWorld world;
    world.service.StartLevel();
    world.Seconds(6.0f);
    world.streams.SetFocused(false);  // a phone sends both when the player leaves
    world.streams.SetPaused(true);
    world.Seconds(30.0f);
    world.streams.SetPaused(false);
    world.streams.SetFocused(true);
    world.Seconds(4.0f);
    world.service.FinishLevel(true);
    // The two signals overlap, but the first 6 seconds may be added just once: 6 + 4 = 10.
    // Counting them at both signals would give 16, and counting the absence 40.
    EXPECT_NEAR(world.analytics.Events()[1].Value, 10.0f, 1e-2f);
}
