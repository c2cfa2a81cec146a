/*
 * Feeds hand-made events into Input and checks the key, mouse, scroll and touch state that it
 * reports. Each frame follows one order: BeginFrame closes the previous frame and drops its
 * one-frame states, ApplyEvent adds the events, and then the queries are read. The touch tests
 * cover the phase sequence, movement summed over a frame, the order of the list, and the limit on
 * the number of fingers.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Engine;

namespace {

using Kind = InputEvent::Kind;

InputEvent Finger(Kind kind, int id, float x, float y) {
    return InputEvent::Finger(kind, id, Vector2{x, y});
}

}  // namespace

TEST(Input, KeyDownAndUpAreTrueOnlyInTheFrameOfTheChange) {
    Input input;
    input.BeginFrame();
    input.ApplyEvent(InputEvent::Keyboard(Kind::KeyDown, KeyCode::Space));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.AnyKeyDown());

    // The new frame ends the "down" state but the key is still held, so the repeated KeyDown below
    // is no new press.
    input.BeginFrame();
    input.ApplyEvent(InputEvent::Keyboard(Kind::KeyDown, KeyCode::Space));  // a repeat changes nothing
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.AnyKey());

    input.BeginFrame();
    input.ApplyEvent(InputEvent::Keyboard(Kind::KeyUp, KeyCode::Space));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));

    // With no event in this frame only the one-frame "up" state has to go; the key was already
    // released.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.AnyKey());
    EXPECT_FALSE(input.GetKey(KeyCode::A));
}

TEST(Input, MouseButtonsFollowTheSameFrameRuleAndCarryThePosition) {
    Input input;
    input.BeginFrame();
    input.ApplyEvent(InputEvent::Mouse(Kind::MouseDown, MouseButton::Left, Vector2{10.0f, 20.0f}));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(input.MousePosition(), (Vector2{10.0f, 20.0f}));

    input.BeginFrame();
    // The Left passed along with a move is no press: the button counts as held because of the
    // MouseDown one frame earlier.
    input.ApplyEvent(InputEvent::Mouse(Kind::MouseMove, MouseButton::Left, Vector2{15.0f, 25.0f}));
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_EQ(input.MousePosition(), (Vector2{15.0f, 25.0f}));

    input.BeginFrame();
    input.ApplyEvent(InputEvent::Mouse(Kind::MouseUp, MouseButton::Left, Vector2{15.0f, 25.0f}));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(MouseButton::Left));
}

TEST(Input, ScrollAddsUpWithinAFrameAndClearsAtTheNext) {
    Input input;
    input.BeginFrame();
    InputEvent scroll;
    scroll.Type = Kind::MouseScroll;
    scroll.Scroll = Vector2{0.0f, 1.5f};
    input.ApplyEvent(scroll);
    // The same event applied twice: 1.5 + 1.5 = 3.0 in y.
    input.ApplyEvent(scroll);
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0.0f, 3.0f}));
    input.BeginFrame();
    EXPECT_EQ(input.MouseScrollDelta(), (Vector2{0.0f}));
}

TEST(Input, TouchPhasesAndDeltasAcrossFrames) {
    Input input;
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerDown, 0, 100.0f, 200.0f));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    // A touch that has just begun has no earlier position to measure from.
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{0.0f}));

    // Two moves in one frame: one Moved with the whole movement of the frame.
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerMove, 0, 110.0f, 200.0f));
    input.ApplyEvent(Finger(Kind::FingerMove, 0, 130.0f, 190.0f));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).Position, (Vector2{130.0f, 190.0f}));
    // Measured from the position at the start of the frame, (100, 200): 130 - 100 = 30 and 190 -
    // 200 = -10. The stop at 110 leaves no trace.
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{30.0f, -10.0f}));

    input.BeginFrame();
    // Without an event for the finger, BeginFrame alone turns Moved into Stationary and sets the
    // delta back to zero.
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{0.0f}));

    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerUp, 0, 135.0f, 190.0f));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    // The lift brings a position of its own, so the last stretch still counts: 135 - 130 = 5. The
    // ended touch stays listed for this frame and is removed by the next BeginFrame.
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{5.0f, 0.0f}));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, ATouchLiftedInItsFirstFrameEndsInTheNext) {
    for (Kind lift : {Kind::FingerUp, Kind::FingerCancel}) {
        Input input;
        input.BeginFrame();
        input.ApplyEvent(Finger(Kind::FingerDown, 3, 50.0f, 60.0f));
        // Down and lift arrive in one frame, but a touch shows a single phase per frame. Began is
        // shown now and the end is held back for the next frame, so a reader polling once a frame
        // misses neither.
        input.ApplyEvent(Finger(lift, 3, 52.0f, 60.0f));
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
        // A touch that begins counts here too, although no key or button was pressed.
        EXPECT_TRUE(input.AnyKeyDown());

        input.BeginFrame();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).Phase, lift == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled);
        // The position is that of the lift, x = 52 rather than 50, yet the delta is zero: those
        // two pixels are not reported as a movement.
        EXPECT_EQ(input.GetTouch(0).Position, (Vector2{52.0f, 60.0f}));
        EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{0.0f}));
        // A late move for a finger already lifted is ignored.
        input.ApplyEvent(Finger(Kind::FingerMove, 3, 90.0f, 90.0f));
        EXPECT_EQ(input.GetTouch(0).Position, (Vector2{52.0f, 60.0f}));

        input.BeginFrame();
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

TEST(Input, TouchesKeepTheOrderTheyBeganInWhenOneLifts) {
    Input input;
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerDown, 0, 1.0f, 1.0f));
    input.ApplyEvent(Finger(Kind::FingerDown, 1, 2.0f, 2.0f));
    input.ApplyEvent(Finger(Kind::FingerDown, 2, 3.0f, 3.0f));
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerUp, 0, 1.0f, 1.0f));
    // The lifted finger still takes its place in the list during the frame in which it ends.
    EXPECT_EQ(input.TouchCount(), 3);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    // Removing finger 0 moves the others down by one, so an index names a place in the list and
    // not a finger. Code that follows one finger across frames has to compare FingerId.
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 2);
    // Events for the later fingers still reach the right touch.
    input.ApplyEvent(Finger(Kind::FingerMove, 2, 4.0f, 3.0f));
    // Finger 2 is now at index 1 and went from x = 3 to x = 4.
    EXPECT_EQ(input.GetTouch(1).DeltaPosition, (Vector2{1.0f, 0.0f}));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
}

TEST(Input, FingersBeyondTheLimitAreIgnored) {
    Input input;
    input.BeginFrame();
    // The <= is deliberate: it sends MaxTouches + 1 fingers, and the last one finds no room.
    for (int id = 0; id <= Input::MaxTouches; ++id) {
        input.ApplyEvent(Finger(Kind::FingerDown, id, 0.0f, 0.0f));
    }
    EXPECT_EQ(input.TouchCount(), Input::MaxTouches);
    input.ApplyEvent(Finger(Kind::FingerUp, Input::MaxTouches, 0.0f, 0.0f));  // never tracked
    // The lift of the ignored finger must not end one of the tracked touches by mistake.
    for (int i = 0; i < input.TouchCount(); ++i) {
        EXPECT_EQ(input.GetTouch(i).Phase, TouchPhase::Began);
    }
}

TEST(Input, AFingerMovedBackToWhereTheFrameStartedIsStationary) {
    Input input;
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerDown, 0, 10.0f, 10.0f));
    input.BeginFrame();
    input.ApplyEvent(Finger(Kind::FingerMove, 0, 20.0f, 10.0f));
    input.ApplyEvent(Finger(Kind::FingerMove, 0, 10.0f, 10.0f));
    // The phase follows the net movement of the frame, not the number of moves: 10 to 20 and back
    // to 10 is zero, so the Moved of the first event is taken back.
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vector2{0.0f}));
}
