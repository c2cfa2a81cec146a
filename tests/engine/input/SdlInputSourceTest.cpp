/*
 * Builds SDL events by hand, passes them to SdlInputSource::Handle, and reads the outcome from the
 * Input that the source feeds. The tests cover the change from SDL's coordinates, with y running
 * down, to pixels from the bottom left, the dropping of events that SDL makes from another device,
 * the numbering of fingers, the key table and window resizes. Fixture sets up the window size and
 * the first frame, so a test only has to call BeginFrame for later ones.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"

using namespace Engine;

namespace {

constexpr int Width = 720;
constexpr int Height = 1280;

// x and y are fractions of the window, as SDL reports fingers, not pixels. The default device is
// an ordinary touch device, different from SDL_MOUSE_TOUCHID.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    // The braces zero the event, so fields that are not set here have a known value.
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// x and y are window pixels from the top left; a `which` of 0 stands for a real mouse as opposed
// to SDL_TOUCH_MOUSEID.
SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// `input` must stay declared before `source`: members are built in that order, and the source is
// given a reference to it.
struct Fixture {
    Input input;
    SdlInputSource source{input};
    Fixture() {
        source.SetWindowSize(Width, Height);
        input.BeginFrame();
    }
};

}  // namespace

TEST(SdlInputSource, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    Fixture f;
    EXPECT_TRUE(f.source.Handle(FingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)));
    ASSERT_EQ(f.input.TouchCount(), 1);
    // 0.25 * 720 = 180, and with y flipped (1 - 0.25) * 1280 = 960.
    EXPECT_EQ(f.input.GetTouch(0).Position, (Vector2{180.0f, 960.0f}));
    EXPECT_EQ(f.input.GetTouch(0).FingerId, 0);  // small ids, whatever the platform's
    EXPECT_TRUE(f.input.TouchSupported());

    f.input.BeginFrame();
    EXPECT_TRUE(f.source.Handle(FingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 0.0f)));
    EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Moved);
    // The finger is now at (360, 1280), so it moved by 360 - 180 and 1280 - 960.
    EXPECT_EQ(f.input.GetTouch(0).DeltaPosition, (Vector2{180.0f, 320.0f}));

    f.input.BeginFrame();
    EXPECT_TRUE(f.source.Handle(FingerEvent(SDL_FINGERUP, 9001, 0.5f, 1.0f)));
    EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(f.input.GetTouch(0).Position, (Vector2{360.0f, 0.0f}));
}

TEST(SdlInputSource, MouseEventsMadeFromTouchesAreDropped) {
    Fixture f;
    f.source.SetMouseActsAsFinger(true);  // must not turn the duplicates into a second finger
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // A return value of false tells that the event gave no input. SDL sends such a mouse event in
    // addition to the finger event, so taking both would count one touch twice.
    EXPECT_FALSE(
        f.source.Handle(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 360, 640, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(f.source.Handle(MotionEvent(400, 100, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(f.input.GetMouseButton(MouseButton::Left));
    // Neither the button event nor the motion may move the mouse.
    EXPECT_EQ(f.input.MousePosition(), (Vector2{0.0f}));
    EXPECT_EQ(f.input.TouchCount(), 1);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    wheel.wheel.preciseY = 1.0f;
    EXPECT_FALSE(f.source.Handle(wheel));
    EXPECT_EQ(f.input.MouseScrollDelta(), (Vector2{0.0f}));
}

TEST(SdlInputSource, FingerEventsMadeFromTheMouseAreDropped) {
    Fixture f;
    // The reverse case: SDL marks a finger event that it made from the mouse with this device id.
    EXPECT_FALSE(f.source.Handle(FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(SdlInputSource, MousePositionIsFlippedToTheBottomLeft) {
    Fixture f;
    EXPECT_TRUE(f.source.Handle(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 1000)));
    EXPECT_TRUE(f.input.GetMouseButtonDown(MouseButton::Right));
    // 1280 - 1000 = 280.
    EXPECT_EQ(f.input.MousePosition(), (Vector2{100.0f, 280.0f}));
    EXPECT_TRUE(f.source.Handle(MotionEvent(0, 0)));
    // The top row gives the full height, 1280 and not 1279, because y is simply subtracted from
    // the height.
    EXPECT_EQ(f.input.MousePosition(), (Vector2{0.0f, 1280.0f}));
    EXPECT_EQ(f.input.TouchCount(), 0);  // the mouse is no finger unless asked
    // A button without a counterpart in MouseButton is turned away.
    EXPECT_FALSE(f.source.Handle(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)));
}

TEST(SdlInputSource, LeftMouseButtonActsAsAFingerWhenAsked) {
    Fixture f;
    f.source.SetMouseActsAsFinger(true);
    // The switch alone is enough; no finger event has arrived yet.
    EXPECT_TRUE(f.input.TouchSupported());
    f.source.Handle(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 1000));
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(f.input.GetTouch(0).Position, (Vector2{100.0f, 280.0f}));
    // The press is reported twice, as a touch and as a mouse button, so code that reads both sees
    // it in both places.
    EXPECT_TRUE(f.input.GetMouseButtonDown(MouseButton::Left));

    f.input.BeginFrame();
    f.source.Handle(MotionEvent(110, 990));
    EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Moved);
    // y falls from 1000 to 990 in SDL's terms, which is 10 pixels upwards after the flip: 280 to
    // 290.
    EXPECT_EQ(f.input.GetTouch(0).DeltaPosition, (Vector2{10.0f, 10.0f}));

    f.input.BeginFrame();
    f.source.Handle(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 990));
    EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(f.input.GetMouseButtonUp(MouseButton::Left));

    // Motion with the button up moves the mouse only.
    f.input.BeginFrame();
    f.source.Handle(MotionEvent(0, 0));
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(SdlInputSource, FingerIdsAreTheLowestFreeAndReused) {
    Fixture f;
    // The ids go out in order of arrival, whatever SDL's numbers: 500 becomes 0 and 77 becomes 1.
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 500, 0.1f, 0.1f));
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 77, 0.2f, 0.2f));
    f.source.Handle(FingerEvent(SDL_FINGERUP, 500, 0.1f, 0.1f));
    // Two frames are needed because finger 500 was lifted in the frame it began: the first shows
    // its end and the second removes it.
    f.input.BeginFrame();
    f.input.BeginFrame();
    // Takes id 0 again but is listed after finger 77, since the list keeps the order in which
    // touches began.
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 12, 0.3f, 0.3f));
    ASSERT_EQ(f.input.TouchCount(), 2);
    EXPECT_EQ(f.input.GetTouch(0).FingerId, 1);  // finger 77
    EXPECT_EQ(f.input.GetTouch(1).FingerId, 0);  // finger 12 took the freed id
    // The same platform finger on another device is another finger.
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 12, 0.4f, 0.4f, 8));
    EXPECT_EQ(f.input.TouchCount(), 3);
}

TEST(SdlInputSource, KeysMapToKeyCodes) {
    struct Case {
        SDL_Keycode Sdl;
        KeyCode Key;
    };
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_RSHIFT, KeyCode::RightShift},
    };
    // Each case gets a fresh Fixture, so no key state carries over; Escape appears twice, as
    // SDLK_ESCAPE and SDLK_AC_BACK both map to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.Sdl));
        Fixture f;
        EXPECT_TRUE(f.source.Handle(KeyEvent(SDL_KEYDOWN, c.Sdl)));
        EXPECT_TRUE(f.input.GetKeyDown(c.Key));
        f.input.BeginFrame();
        // The repeat flag is set here: a repeat has to leave the key held.
        f.source.Handle(KeyEvent(SDL_KEYDOWN, c.Sdl, 1));
        EXPECT_TRUE(f.input.GetKey(c.Key));
        f.source.Handle(KeyEvent(SDL_KEYUP, c.Sdl));
        EXPECT_TRUE(f.input.GetKeyUp(c.Key));
    }
    Fixture f;
    // F1 has no KeyCode here, so the event is refused and no key counts as held.
    EXPECT_FALSE(f.source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F1)));
    EXPECT_FALSE(f.input.AnyKey());
}

TEST(SdlInputSource, FollowsWindowResizes) {
    Fixture f;
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change SDL puts the width in data1 and the height in data2.
    resize.window.data1 = 1000;
    resize.window.data2 = 500;
    // False although the new size is taken over: the return value speaks of input, not of whether
    // the event had an effect.
    EXPECT_FALSE(f.source.Handle(resize));
    f.source.Handle(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.0f));
    // 0.5 * 1000 = 500 and (1 - 0) * 500 = 500; with the old size it would be (360, 1280).
    EXPECT_EQ(f.input.GetTouch(0).Position, (Vector2{500.0f, 500.0f}));
}
