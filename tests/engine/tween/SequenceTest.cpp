/*
 * Plays sequences by hand-fed time steps and checks where items land on the timeline, when
 * callbacks fire and how looping, completing and killing act on nested items. The tests build a
 * sequence from linear tweens of local floats, advance the manager with Run, then compare the
 * floats and the list of recorded names. Linear easing keeps the expected values simple fractions
 * of the elapsed time. A sequence has to be built in full before the first Run, since that is what
 * starts it.
 */
#include "engine/scene/Lifetime.h"
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LinearTween.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Sequence;
using Engine::Tween;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;
using TweenTests::Linear;

class SequenceTest : public ::testing::Test {
protected:
    // Passes the same step as both of the manager's time arguments, so these tests don't depend on
    // which of the two a tween follows.
    void Run(float seconds) { manager.Update(seconds, seconds); }

    // Declared before testOwner, which is built from it and so has to be destroyed first.
    TweenManager manager;
    // Owns the tweens whose test is about the tween itself, not its owner.
    Engine::Lifetime testOwner{manager};
    // Names in the order their callbacks ran; comparing the whole list catches a missing, repeated
    // or misplaced call.
    std::vector<std::string> fired;
    // The returned callback owns its copy of the name but points back at the fixture, so it must
    // not run after the test has ended.
    auto Record(std::string name) {
        return [this, name = std::move(name)] { fired.push_back(name); };
    }
};

TEST_F(SequenceTest, PlacesItemsOnTheTimeline) {
    struct Item {
        const char* Name;
        float Start;
        float Duration;
        float Value = 0.0f;
    };
    // Each tween runs its own value 0 to 1; the starts are where each call should place it.
    Item items[] = {
        {"A appended", 0.0f, 1.0f}, {"B joined to A", 0.0f, 0.5f},  {"C appended", 1.0f, 1.0f},
        {"D inserted", 0.5f, 1.0f}, {"E joined to D", 0.5f, 0.25f}, {"F after interval", 2.5f, 0.5f},
    };
    auto tween = [&](int i) { return Linear(testOwner, items[i].Value, 1.0f, items[i].Duration); };
    Sequence sequence = Tweens::Sequence(testOwner);
    // Append goes to the end of the timeline, while Join shares the start of the item added just
    // before it. After A (0 to 1) and C (1 to 2), D is inserted at 0.5, so E also starts at 0.5
    // and the end stays at 2.
    sequence.Append(tween(0)).Join(tween(1)).Append(tween(2)).Insert(0.5f, tween(3)).Join(tween(4));
    // The interval moves the end from 2 to 2.5, where F starts, and F's half second brings the
    // total to 3.
    sequence.AppendInterval(0.5f).Append(tween(5));
    EXPECT_FLOAT_EQ(sequence.Duration(), 3.0f);

    float time = 0.0f;
    // The sampled times are 0.25, 0.75, 1.25, 2.25, 2.75 and 3.25, so the last step overshoots the
    // end and finishes the sequence.
    for (float step : {0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}) {
        Run(step);
        time += step;
        for (const Item& item : items) {
            // Clamping gives 0 before an item's turn and 1 after it. For D at 0.75 s it is (0.75 -
            // 0.5) / 1 = 0.25.
            float expected = std::clamp((time - item.Start) / item.Duration, 0.0f, 1.0f);
            EXPECT_FLOAT_EQ(item.Value, expected) << item.Name << " at " << time << " s";
        }
    }
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ATweenReadsItsStartWhenTheSequenceReachesIt) {
    float a = 0.0f;
    float b = 1.0f;
    Tweens::Sequence(testOwner)
        .Append(Linear(testOwner, a, 10.0f, 1.0f))
        .Append(Linear(testOwner, b, 5.0f, 1.0f))
        .Append(Linear(testOwner, a, 0.0f, 1.0f));
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f) << "not touched before its turn";
    // Changed while the first tween is still playing; the second has to start from 3, so at 1.5 s
    // it is halfway from 3 to 5.
    b = 3.0f;
    Run(1.0f);
    EXPECT_FLOAT_EQ(b, 4.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 5.0f) << "the second tween of `a` starts where the first ended";
}

TEST_F(SequenceTest, CallbacksFireOnceInTimeOrderWhenPassed) {
    float a = 0.0f;
    Tweens::Sequence(testOwner)
        .InsertCallback(0.25f, Record("quarter"))
        .Append(Linear(testOwner, a, 1.0f, 1.0f).OnComplete(Record("tween")))
        .AppendCallback(Record("end"))
        .InsertCallback(0.0f, Record("start"));
    // A step of zero still starts the sequence and fires the callback placed at time 0.
    Run(0.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    Run(0.2f);
    EXPECT_EQ(fired.size(), 1u);
    Run(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "quarter"}));
    // One long step passes both the tween's end and the callback at 1 s; the tween's completion
    // comes first. The further step then shows that nothing fires twice.
    Run(5.0f);
    Run(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "quarter", "tween", "end"}));
}

TEST_F(SequenceTest, EveryTweenFinishesWhenTheSequenceDoes) {
    // Start plus duration and back again lose a little in float arithmetic for these.
    struct Case {
        float Start;
        float Duration;
    };
    for (const Case& c : {Case{0.3f, 0.1f}, Case{0.1f, 2.0f}, Case{0.4f, 0.5f}}) {
        float a = 0.0f;
        // The fixture's list is shared by the three cases, so it is emptied for each.
        fired.clear();
        Tweens::Sequence(testOwner).AppendInterval(c.Start).Append(
            Linear(testOwner, a, 1.0f, c.Duration).OnComplete(Record("a")));
        Run(c.Start);
        Run(c.Duration);
        // Compared exactly, not with a tolerance: a tween left a rounding error short of its end
        // would also not have fired its completion.
        EXPECT_EQ(a, 1.0f) << c.Start << " + " << c.Duration;
        EXPECT_EQ(fired, std::vector<std::string>{"a"}) << c.Start << " + " << c.Duration;
    }
}

TEST_F(SequenceTest, RestartingLoopsRewindEveryTweenAndReplayCallbacks) {
    float a = 0.0f;
    float b = 0.0f;
    int rounds = 0;
    Sequence sequence = Tweens::Sequence(testOwner);
    sequence.Append(Linear(testOwner, a, 10.0f, 1.0f))
        .Append(Linear(testOwner, b, 1.0f, 1.0f).OnComplete(Record("b")));
    sequence.Append(Linear(testOwner, b, 3.0f, 1.0f)).AppendCallback([&rounds] { ++rounds; });
    sequence.SetLoops(2).OnComplete(Record("sequence"));
    Run(1.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Reaches 3.5 s with rounds of 3 s. The step finishes the first round, including b's second
    // tween and the callback, and goes half a second into the next, where a is at 5 and b waits
    // for its turn.
    Run(2.0f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 0.0f) << "rewound to the start of its first tween for the new round";
    EXPECT_EQ(rounds, 1);
    Run(3.0f);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_EQ(rounds, 2);
    // The nested completion fires in each round, the sequence's own only after the last.
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "b", "sequence"}));
}

TEST_F(SequenceTest, ANestedSequenceReplaysItsCallbacksEveryRoundAfterTheyFired) {
    // Items that fired are skipped while playing; each new round must play them again.
    Sequence inner = Tweens::Sequence(testOwner);
    // The interval alone gives the round its length of 1 s; both callbacks lie inside it.
    inner.AppendInterval(1.0f).InsertCallback(0.25f, Record("early")).InsertCallback(0.75f, Record("late"));
    inner.SetLoops(3);
    Tweens::Sequence(testOwner).Append(inner).AppendCallback(Record("end"));
    // Forty frames of 0.1 s cover about 4 s, past the three inner rounds and the callback at 3 s.
    // Short frames put the two callbacks of a round in different updates, so one has already fired
    // when the other is reached.
    for (int frame = 0; frame < 40; ++frame) {
        Run(0.1f);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late", "early", "late", "early", "late", "end"}));
}

TEST_F(SequenceTest, CompleteFiresNestedCompletionsButNotTheSequencesCallbacks) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Sequence inner = Tweens::Sequence(testOwner);
    inner.Append(Linear(testOwner, b, 1.0f, 1.0f).OnComplete(Record("b")))
        .AppendCallback(Record("inner callback"));
    inner.OnComplete(Record("inner"));
    Sequence outer = Tweens::Sequence(testOwner);
    outer.InsertCallback(0.1f, Record("early callback"));
    outer.Append(Linear(testOwner, a, 1.0f, 1.0f).OnComplete(Record("a"))).Append(inner);
    outer.Append(Linear(testOwner, c, 1.0f, 1.0f).OnComplete(Record("c")))
        .AppendCallback(Record("late callback"));
    outer.OnComplete(Record("outer"));
    // Far enough to pass the callback at 0.1 s in normal play, which is why that one name is
    // recorded although Complete skips callbacks.
    Run(0.5f);
    outer.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    // After the early callback, completions come in timeline order, with the inner sequence's own
    // after its tween's and the outer one last. Neither the inner nor the late callback appears.
    EXPECT_EQ(fired, (std::vector<std::string>{"early callback", "a", "b", "inner", "c", "outer"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillLeavesEveryValueAndFiresNothing) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence sequence = Tweens::Sequence(testOwner);
    sequence.Append(Linear(testOwner, a, 1.0f, 1.0f).OnComplete(Record("a")))
        .Join(Linear(testOwner, b, 1.0f, 2.0f));
    sequence.AppendCallback(Record("callback")).OnComplete(Record("sequence"));
    Run(0.5f);
    sequence.Kill();
    Run(5.0f);
    // Both values stay where half a second had brought them: 0.5 of one second and 0.5 of two.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(SequenceTest, ASequenceThatLoopsForEverIsOnlyKilledByComplete) {
    float a = 0.0f;
    Sequence sequence = Tweens::Sequence(testOwner);
    sequence.Append(Linear(testOwner, a, 1.0f, 1.0f).OnComplete(Record("a")))
        .SetLoops(-1)
        .OnComplete(Record("sequence"));
    // Five half-second steps make 2.5 rounds, so a's completion has fired twice and a stands at
    // 0.5.
    for (int frame = 0; frame < 5; ++frame) {
        Run(0.5f);
    }
    // An endless sequence has no end to jump to, so this stops it without moving a or firing its
    // completion.
    sequence.Complete();
    Run(1.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "a"}));
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsItThere) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence sequence = Tweens::Sequence(testOwner);
    // The callback holds a reference to the local handle, which has to outlive the updates that
    // may run it.
    sequence.Append(Linear(testOwner, a, 1.0f, 1.0f)).AppendCallback([&sequence] { sequence.Kill(); });
    sequence.Append(Linear(testOwner, b, 1.0f, 1.0f)).OnComplete(Record("sequence"));
    // The step is longer than the whole two seconds, so only the kill at 1 s can keep b from
    // moving.
    Run(5.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f) << "the tween after the callback never started";
    EXPECT_TRUE(fired.empty());
}

TEST_F(SequenceTest, ANestedTweenLivesAsLongAsItsSequence) {
    float a = 0.0f;
    Tween nested = Linear(testOwner, a, 1.0f, 0.5f);
    Sequence sequence = Tweens::Sequence(testOwner).Append(nested).AppendInterval(1.0f);
    // The nested tween ended at 0.5 s, but the sequence lasts until 1.5 s.
    Run(0.75f);
    EXPECT_TRUE(nested.IsActive()) << "it may play again if the sequence loops";
    EXPECT_FALSE(nested.IsPlaying());
    Run(1.0f);
    EXPECT_FALSE(nested.IsActive());
    // Lets the manager drop the ended sequence, so the two calls below go through a handle whose
    // tween is gone.
    Run(0.0f);
    nested.Complete();
    nested.Kill();
    EXPECT_FLOAT_EQ(a, 1.0f);
}

}  // namespace

namespace {

// Sequences reuse the item lists of ended ones: a new sequence starts empty,
// whatever the one before it held.
TEST_F(SequenceTest, ANewSequenceHoldsNothingOfAnEndedOne) {
    float a = 0.0f;
    float b = 0.0f;
    {
        Sequence first = Tweens::Sequence(testOwner);
        first.Append(Linear(testOwner, a, 1.0f, 1.0f))
            .Append(Linear(testOwner, a, 2.0f, 1.0f))
            .AppendCallback(Record("first"));
        // Passes the full 2 s, so the sequence ends by itself with three items in its list.
        Run(3.0f);
        EXPECT_FALSE(first.IsActive());
    }
    Run(0.0f);  // the ended sequence is dropped
    Sequence second = Tweens::Sequence(testOwner);
    second.Append(Linear(testOwner, b, 1.0f, 0.5f)).AppendCallback(Record("second"));
    // Any item left from the first sequence would make this longer than the one tween of 0.5 s.
    EXPECT_FLOAT_EQ(second.Duration(), 0.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
