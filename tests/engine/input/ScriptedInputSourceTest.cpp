/*
 * Checks that a queued script of presses, movements, waits and key strokes reaches Input on the
 * right frames. Calls on the script only queue actions; each Step, made after BeginFrame, plays
 * one frame of the queue into the Input. The tests then read touches and keys from Input as a game
 * would, and use IsIdle to see whether the queue has run out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

using namespace Engine;

namespace {

struct Frame {
    std::optional<TouchPhase> Phase;  // of touch 0, if any
    Vector2 Position{0.0f};
    Vector2 Delta{0.0f};
};

// Plays the given number of frames and notes touch 0 after each. A frame without a touch is noted
// as well, with an empty Phase, so the index in the result equals the frame number counted from 0.
std::vector<Frame> Play(ScriptedInputSource& script, Input& input, int frames) {
    std::vector<Frame> seen;
    for (int i = 0; i < frames; ++i) {
        // BeginFrame has to come before Step; the other way round it would close the frame that
        // the script has just filled.
        input.BeginFrame();
        script.Step(input);
        Frame frame;
        if (input.TouchCount() > 0) {
            const Touch& touch = input.GetTouch(0);
            // Copied out by value, since the next BeginFrame changes the state of the touch.
            frame = {touch.Phase, touch.Position, touch.DeltaPosition};
        }
        seen.push_back(frame);
    }
    return seen;
}

}  // namespace

TEST(ScriptedInputSource, DragGivesBeganMovedWithDeltasThenEndedOnTheRightFrames) {
    Input input;
    ScriptedInputSource script;
    // Frame by frame: 0 waits, 1 presses, 2 to 4 move, 5 waits, 6 releases, and 7 has nothing left
    // to do. The movement covers 60 pixels in 3 frames, 20 in each.
    script.Wait(1).Press({100.0f, 200.0f}).MoveTo({100.0f, 260.0f}, 3).Wait(1).Release();
    std::vector<Frame> frames = Play(script, input, 8);

    struct Expected {
        std::optional<TouchPhase> Phase;
        Vector2 Position;
        Vector2 Delta;
    };
    const Expected expected[] = {
        {std::nullopt, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {TouchPhase::Began, {100.0f, 200.0f}, {0.0f, 0.0f}},
        {TouchPhase::Moved, {100.0f, 220.0f}, {0.0f, 20.0f}},
        {TouchPhase::Moved, {100.0f, 240.0f}, {0.0f, 20.0f}},
        {TouchPhase::Moved, {100.0f, 260.0f}, {0.0f, 20.0f}},
        {TouchPhase::Stationary, {100.0f, 260.0f}, {0.0f, 0.0f}},
        {TouchPhase::Ended, {100.0f, 260.0f}, {0.0f, 0.0f}},
        {std::nullopt, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(frames.size(), std::size(expected));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].Phase, expected[i].Phase);
        // Without a touch there is no position to compare.
        if (expected[i].Phase) {
            EXPECT_NEAR(glm::distance(frames[i].Position, expected[i].Position), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(frames[i].Delta, expected[i].Delta), 0.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(script.IsIdle());
}

TEST(ScriptedInputSource, KeysAndTapsTakeOneFrameEach) {
    Input input;
    ScriptedInputSource script;
    // Tap is made of a press and a release on separate frames, so this script takes four steps in
    // all.
    script.KeyDown(KeyCode::Escape).KeyUp(KeyCode::Escape).Tap({5.0f, 5.0f});

    input.BeginFrame();
    script.Step(input);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    input.BeginFrame();
    script.Step(input);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    input.BeginFrame();
    script.Step(input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    // The release half of the tap is still waiting.
    EXPECT_FALSE(script.IsIdle());
    input.BeginFrame();
    script.Step(input);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(script.IsIdle());
}

TEST(ScriptedInputSource, TwoFingersAndACancel) {
    Input input;
    ScriptedInputSource script;
    // The last argument names the finger; MoveTo takes the frame count before it. The actions run
    // one after another even when they belong to different fingers, so finger 0 rests while finger
    // 1 is pressed and moved.
    script.Press({0.0f, 0.0f}, 0).Press({50.0f, 50.0f}, 1).MoveTo({60.0f, 50.0f}, 1, 1).Cancel(0).Release(1);
    std::vector<std::vector<TouchPhase>> phases;
    for (int frame = 0; frame < 6; ++frame) {
        input.BeginFrame();
        script.Step(input);
        std::vector<TouchPhase> now;
        for (int i = 0; i < input.TouchCount(); ++i) {
            now.push_back(input.GetTouch(i).Phase);
        }
        phases.push_back(now);
    }
    using P = TouchPhase;
    // One row per frame. The canceled finger 0 is still listed in the fourth row and gone in the
    // fifth, where finger 1 has moved up to index 0. The sixth frame has no touches.
    EXPECT_EQ(phases, (std::vector<std::vector<P>>{{P::Began},
                                                   {P::Stationary, P::Began},
                                                   {P::Stationary, P::Moved},
                                                   {P::Canceled, P::Stationary},
                                                   {P::Ended},
                                                   {}}));
}

TEST(ScriptedInputSource, MovementsLandExactlyOnTheirTargetsAndChainFromThere) {
    Input input;
    ScriptedInputSource script;
    script.Press({3.0f, 7.0f}).MoveTo({91.0f, 13.0f}, 7).MoveTo({-4.0f, 500.0f}, 5).Release();
    // 14 frames: the press is frame 0, the first movement 1 to 7, the second 8 to 12, and the
    // release 13.
    std::vector<Frame> frames = Play(script, input, 14);
    // Compared exactly: the last frame of a movement must give the target itself, not a sum of
    // steps with their rounding errors.
    EXPECT_EQ(frames[7].Position, (Vector2{91.0f, 13.0f}));
    // The second movement starts where the first ended: a fifth of the way each frame.
    EXPECT_NEAR(frames[8].Delta.x, -19.0f, 1e-4f);
    // (500 - 13) / 5 = 97.4, just as x gives (-4 - 91) / 5 = -19.
    EXPECT_NEAR(frames[8].Delta.y, 97.4f, 1e-3f);
    EXPECT_EQ(frames[12].Position, (Vector2{-4.0f, 500.0f}));
    EXPECT_EQ(frames[13].Phase, TouchPhase::Ended);
}

TEST(ScriptedInputSource, ActionsQueuedWhileIdleStartOnTheNextStep) {
    Input input;
    ScriptedInputSource script;
    input.BeginFrame();
    // A Step with nothing queued leaves the Input untouched and does not keep the script from
    // taking actions later.
    script.Step(input);
    EXPECT_EQ(input.TouchCount(), 0);
    script.Press({1.0f, 2.0f});
    input.BeginFrame();
    script.Step(input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Position, (Vector2{1.0f, 2.0f}));
}
