/*
 * Drives the joystick with made-up touches and checks the directions it publishes, where the stick
 * stands and how its canvas group fades. JoystickWorld wires the view to its rect transforms,
 * builds the joystick on that view and records published directions in a vector that the tests
 * read back. Touches go start, drag, end, and a test steps the tween manager by hand to advance
 * the fades.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestScene.h"
#include "framework/joystick/Joystick.h"
#include "framework/joystick/JoystickView.h"

using namespace Engine;
using Gantry::Joystick;
using Gantry::JoystickView;

namespace {

struct FakeTouch final : Gantry::IDeviceInputData {
    bool OverUi = false;
    Vector3 At{0.0f};
    bool PointerOverUI() const override { return OverUi; }
    TouchPhase Phase() const override { return TouchPhase::Moved; }
    Vector3 Position() const override { return At; }
    Vector3 Delta() const override { return Vector3{0.0f}; }
};

// A joystick whose ring is 250 wide and knob 50 on a canvas of scale 1: radius 100 px.
struct JoystickWorld {
    // Declared before the scene, so it is destroyed after it.
    TweenManager tweens;
    Scene scene;
    // The comma expression runs Provide as a member initializer: the tweens are in the context
    // before the members below create objects in the scene.
    bool provided = (scene.Context().Provide(tweens), true);
    Canvas& canvas = Testing::AddCanvas(scene);
    GameObject& root = Testing::AddElement(scene, canvas, "Joystick");
    RectTransform& base =
        *Testing::AddElement(scene, canvas, "Base", {.SizeDelta = {250, 250}}).GetComponent<RectTransform>();
    RectTransform& stick =
        *Testing::AddElement(scene, base, "Stick", {.SizeDelta = {50, 50}}).GetComponent<RectTransform>();
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    JoystickView& view = root.AddComponent<JoystickView>();
    Joystick* joystick = nullptr;
    std::vector<Vector2> directions;
    // Declared after the vector its callback fills, so it is destroyed first.
    Subscription recording;

    JoystickWorld() {
        group.SetAlpha(0.0f);
        view.SetReferences(base, stick, group, canvas, 1.0f);
        joystick = &root.AddComponent<Joystick>(view);
        // The callback captures this, so a world must stay where it was built.
        recording = joystick->Direction.Subscribe([this](const Vector2& d) { directions.push_back(d); });
    }

    FakeTouch At(float x, float y) {
        FakeTouch touch;
        touch.At = {x, y, 0.0f};
        return touch;
    }
};

}  // namespace

TEST(Joystick, DirectionIsTheOffsetOverTheRadiusClampedToTheRim) {
    JoystickWorld world;
    // Half the ring less half the knob: 125 - 25 = 100.
    EXPECT_NEAR(world.view.Radius(), 100.0f, 1e-4f);
    world.joystick->OnTouchStarted(world.At(500, 500));
    struct Case {
        Vector2 drag;
        Vector2 direction;
    };
    // Offsets are taken from the touch start at (500, 500): (60, 80) over 100 gives (0.6, 0.8),
    // while 300 to the right is clamped to 1.
    for (const Case& c :
         {Case{{560, 580}, {0.6f, 0.8f}}, Case{{800, 500}, {1.0f, 0.0f}}, Case{{500, 400}, {0.0f, -1.0f}}}) {
        world.joystick->OnTouched(world.At(c.drag.x, c.drag.y));
        EXPECT_NEAR(world.directions.back().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(world.directions.back().y, c.direction.y, 1e-5f);
    }
    world.joystick->OnTouched(world.At(800, 500));
    EXPECT_NEAR(world.stick.GetTransform().Position().x, 600.0f, 1e-3f);  // on the rim
    world.joystick->OnTouchEnded(world.At(800, 500));
    EXPECT_EQ(world.directions.back(), Vector2(0.0f));
    EXPECT_NEAR(world.stick.GetTransform().Position().x, 500.0f, 1e-3f);
    EXPECT_FALSE(world.joystick->Moving.Value());
}

TEST(Joystick, TouchBeginningOnTheUiLeavesItIdleAndItsDragsIgnored) {
    JoystickWorld world;
    FakeTouch touch = world.At(300, 300);
    touch.OverUi = true;
    world.joystick->OnTouchStarted(touch);
    // This drag is not over the UI itself, so it is ignored only because its start was refused.
    world.joystick->OnTouched(world.At(350, 300));
    EXPECT_TRUE(world.directions.empty());
    EXPECT_FALSE(world.joystick->Moving.Value());
}

TEST(Joystick, FadeInFollowsTheTimeScaleAndFadeOutDoesNot) {
    JoystickWorld world;
    world.joystick->OnTouchStarted(world.At(500, 500));
    world.tweens.Update(0.0f, 0.0f);
    world.tweens.Update(0.1f, 1.0f);  // slow motion: a tenth of game time
    EXPECT_LT(world.group.Alpha(), 0.5f);
    world.tweens.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(world.group.Alpha(), 1.0f);
    world.joystick->OnTouchEnded(world.At(500, 500));
    world.tweens.Update(0.0f, 0.0f);
    // The same step that left the fade in below half now finishes the fade out, so the fade out
    // runs on the second argument, real time.
    world.tweens.Update(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(world.group.Alpha(), 0.0f);
}

TEST(Joystick, DisablingTwiceHidesOnce) {
    JoystickWorld world;
    world.joystick->SetEnable(true);
    world.joystick->SetEnable(false);
    world.joystick->SetEnable(false);
    // One entry for all three calls: a repeated disable must not publish another direction.
    EXPECT_EQ(world.directions.size(), 1u);
}
