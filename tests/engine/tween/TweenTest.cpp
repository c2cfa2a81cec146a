/*
 * Checks a single tween from creation to end: easing, delay, loops, time scale, callbacks, and the
 * state its handle reports. Most tests animate a float that counts its writes, set options on the
 * new tween, and advance the fixture's manager in chosen steps. Options are set before the first
 * Run, because the start value is read only when the tween begins to play. The expected numbers
 * follow from the default OutQuad curve unless a test sets another.
 */
#include "engine/scene/Lifetime.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LinearTween.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;

// A float reached through a getter and setter, counting the setter's calls.
struct Value {
    // A reference, so the owner has to outlive this object.
    const Engine::Lifetime& Owner;
    float Current = 0.0f;
    int Writes = 0;

    Tween To(float end, float duration) {
        return Tweens::To(
            Owner, [this] { return Current; },
            [this](const float& v) {
                Current = v;
                ++Writes;
            },
            end, duration);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Advances scaled and unscaled time alike; the time scale test calls Update itself to tell
    // them apart.
    void Run(float seconds) { manager.Update(seconds, seconds); }

    TweenManager manager;
    // Owns the tweens whose test is about the tween itself, not its owner.
    Engine::Lifetime testOwner{manager};
    Value value{testOwner};
    int completions = 0;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetEaseReplacesIt) {
    Value other{testOwner};
    value.To(10.0f, 1.0f);
    other.To(10.0f, 1.0f).SetEase(Ease::InCubic);
    Run(0.5f);
    // At half time OutQuad gives 0.75 and InCubic gives 0.125, so the two values are 7.5 and 1.25.
    EXPECT_FLOAT_EQ(value.Current, 7.5f);
    EXPECT_FLOAT_EQ(other.Current, 1.25f);
}

TEST_F(TweenTest, ReadsItsStartValueWhenItStartsPlaying) {
    value.To(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    value.Current = 4.0f;  // after creation
    Run(0.25f);
    EXPECT_EQ(value.Writes, 0) << "nothing is touched during the delay";
    value.Current = 6.0f;  // still during the delay
    // Brings the time exactly to the end of the delay, where the tween reads 6 as its start;
    // halfway from there to 10 is 8.
    Run(0.25f);
    EXPECT_FLOAT_EQ(value.Current, 6.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value.Current, 8.0f);
}

TEST_F(TweenTest, RestartingLoopsReplayFromTheFirstStartValue) {
    value.Current = 2.0f;
    value.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([this] { ++completions; });
    struct Step {
        float Delta;
        float Expected;
    };
    // The steps reach 0.5, 1.25, 2.75 and 3.5 s. Each round runs from 2 to 10, so a quarter into
    // the second gives 2 + 8 * 0.25 = 4, and the last step overshoots the end at 3 s.
    const Step steps[] = {{0.5f, 6.0f}, {0.75f, 4.0f}, {1.5f, 8.0f}, {0.75f, 10.0f}};
    for (const Step& step : steps) {
        Run(step.Delta);
        EXPECT_FLOAT_EQ(value.Current, step.Expected);
        EXPECT_EQ(completions, step.Expected == 10.0f ? 1 : 0)
            << "completion fires after the last round only";
    }
    Run(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoLoopsPlayBackwardsAndEndWhereTheLastRoundEnds) {
    Tween tween = value.To(10.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value.Current, 2.5f);
    // The way back uses the same curve with the time reversed: 0.75 squared is 0.5625, which times
    // 10 gives 5.625.
    Run(0.75f);  // a quarter into the way back: InQuad of 0.75
    EXPECT_FLOAT_EQ(value.Current, 5.625f);
    // Overshoots the end at 2 s; the last round ran backwards, so the value rests at its start, 0.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value.Current, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillLeavesValuesAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* Name;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*Action)(const Tween&);
        float Expected;
        int Completions;
    };
    const Case cases[] = {
        {"Kill", [](const Tween& t) { t.Kill(); }, 7.5f, 0},
        {"Complete", [](const Tween& t) { t.Complete(); }, 10.0f, 1},
        {"Kill(true)", [](const Tween& t) { t.Kill(true); }, 10.0f, 1},
    };
    for (const Case& c : cases) {
        Value target{testOwner};
        int fired = 0;
        Tween tween = target.To(10.0f, 1.0f).OnComplete([&fired] { ++fired; });
        Run(0.5f);
        c.Action(tween);
        EXPECT_FALSE(tween.IsActive()) << c.Name;
        Run(0.25f);
        // For the Kill case this also shows that a killed tween cannot be completed later.
        tween.Complete();  // a second ending does nothing
        EXPECT_FLOAT_EQ(target.Current, c.Expected) << c.Name;
        EXPECT_EQ(fired, c.Completions) << c.Name;
    }
}

TEST_F(TweenTest, CompletingBeforeTheStartReadsTheStartAndLandsOnTheEnd) {
    value.Current = 3.0f;
    Tween tween = value.To(10.0f, 1.0f).SetDelay(1.0f).OnComplete([this] { ++completions; });
    // Called with no update at all, so the tween is still in its delay and skips the rest of it.
    tween.Complete();
    EXPECT_FLOAT_EQ(value.Current, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenThatLoopsForEverIsOnlyKilled) {
    Tween tween = value.To(10.0f, 1.0f).SetLoops(-1).OnComplete([this] { ++completions; });
    // Half a second into the fourth round, where OutQuad gives 0.75 of the way.
    Run(3.5f);
    EXPECT_FLOAT_EQ(value.Current, 7.5f) << "still looping after three rounds";
    EXPECT_TRUE(std::isinf(tween.Duration()));
    // There is no last round to jump to, so the value stays and the completion is not fired.
    tween.Complete();
    Run(0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(value.Current, 7.5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Value scaled{testOwner};
    // Makes this tween follow Update's second argument, the unscaled time, instead of the first.
    value.To(10.0f, 1.0f).SetUpdate(true);
    scaled.Current = 1.0f;
    scaled.To(10.0f, 1.0f);
    manager.Update(0.0f, 0.5f);  // the game is paused
    EXPECT_FLOAT_EQ(value.Current, 7.5f);
    EXPECT_FLOAT_EQ(scaled.Current, 1.0f);
    manager.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(value.Current, 7.5f);
    // Its start was 1, so three quarters of the way to 10 is 1 + 9 * 0.75 = 7.75.
    EXPECT_FLOAT_EQ(scaled.Current, 7.75f);
}

TEST_F(TweenTest, OnUpdateSeesEveryNewValue) {
    std::vector<float> seen;
    value.To(10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([this, &seen] { seen.push_back(value.Current); });
    Run(0.25f);
    Run(0.5f);
    Run(0.5f);
    Run(0.5f);
    // The third step overshoots and is seen as exactly 10; the fourth comes after the end and adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

TEST_F(TweenTest, DurationAndElapsedLeaveOutTheDelay) {
    Tween tween = value.To(10.0f, 1.5f).SetDelay(0.5f).SetLoops(2);
    // Two rounds of 1.5 s, without the half second of delay.
    EXPECT_FLOAT_EQ(tween.Duration(), 3.0f);
    Run(0.25f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying()) << "still in its delay";
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    Run(1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    // 1.25 s have passed in all, less the 0.5 s of delay.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.75f);
}

TEST_F(TweenTest, AHandleIsHarmlessOnceItsTweenEnded) {
    Tween tween = value.To(10.0f, 1.0f).OnComplete([this] { ++completions; });
    Run(2.0f);
    Run(0.0f);  // the manager has dropped it by now
    // The second handle was never given a tween and has to behave just like the one whose tween
    // ended.
    for (const Tween& handle : {tween, Tween{}}) {
        EXPECT_FALSE(handle.IsActive());
        EXPECT_FALSE(handle.IsPlaying());
        EXPECT_EQ(handle.Duration(), 0.0f);
        EXPECT_EQ(handle.Elapsed(), 0.0f);
        // Adds 10 so that a callback wrongly taken on here would stand out from the single real
        // completion.
        handle.SetEase(Ease::OutBack).SetDelay(1.0f).SetLoops(3).OnComplete([this] { completions += 10; });
        handle.Complete();
        handle.Kill(true);
    }
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value.Current, 10.0f);
}

}  // namespace
