/*
 * Checks that a panel anchors itself to the safe area of the screen while its fillers take the
 * strips above and below, and that the frame rate label smooths and formats frame times. Each test
 * provides its own Screen or Time through the scene context, then calls Fit, or advances the clock
 * and runs the scene's start and update by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTestScene.h"
#include "framework/screens/FPSDisplay.h"
#include "framework/screens/SafeAreaUI.h"

using namespace Engine;
using Gantry::FPSDisplay;
using Gantry::SafeAreaUI;

namespace {

void ExpectAnchors(const RectTransform& rect, Vector2 min, Vector2 max) {
    EXPECT_NEAR(rect.AnchorMin().x, min.x, 1e-6f);
    EXPECT_NEAR(rect.AnchorMin().y, min.y, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().x, max.x, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, max.y, 1e-6f);
}

}  // namespace

TEST(SafeAreaUI, FitsThePanelAndGivesTheFillersTheStripsAboveAndBelow) {
    struct Case {
        UiRect safe;
        float right;
    };
    // A portrait phone with bars top and bottom, and a landscape-style notch on the left.
    for (const Case& c : {Case{{0, 100, 1080, 2200}, 1.0f}, Case{{90, 100, 990, 2200}, 1.0f},
                          Case{{0, 100, 1000, 2200}, 1000.0f / 1080.0f}}) {
        Screen screen;
        screen.Set({1080, 2400}, c.safe);
        Scene scene;
        scene.Context().Provide(screen);
        Canvas& canvas = Testing::AddCanvas(scene, Testing::Portrait1080);
        auto& panel = Testing::AddElement<SafeAreaUI>(scene, canvas, "Panel");
        auto& top = *Testing::AddElement(scene, canvas, "Top").GetComponent<RectTransform>();
        auto& bottom = *Testing::AddElement(scene, canvas, "Bottom").GetComponent<RectTransform>();
        panel.SetFillers(&top, &bottom);
        panel.Fit();
        // The left anchor stays 0 even when the safe area starts at x = 90; the right one is its
        // right edge over the width, (90 + 990) / 1080 = 1. Vertically, 100 + 2200 gives the 2300.
        ExpectAnchors(*panel.GetComponent<RectTransform>(), {0.0f, 100.0f / 2400.0f},
                      {c.right, 2300.0f / 2400.0f});
        // The fillers keep the full width even where the panel ends short of the right edge.
        ExpectAnchors(top, {0.0f, 2300.0f / 2400.0f}, {1.0f, 1.0f});
        ExpectAnchors(bottom, {0.0f, 0.0f}, {1.0f, 100.0f / 2400.0f});
    }
}

TEST(FPSDisplay, ConvergesToTheRealFrameRateWhateverTheTimeScale) {
    Time time;
    Scene scene;
    scene.Context().Provide(time);
    auto& display = scene.CreateGameObject("Fps").AddComponent<FPSDisplay>();
    // Scaled time would make each frame 1.67 ms, so a label of 16.7 ms shows that the scale is
    // left out.
    time.SetTimeScale(0.1f);
    // The smoothed time starts far too low, so it needs many frames to settle.
    for (int i = 0; i < 300; ++i) {
        time.Advance(1.0f / 60.0f);
        scene.RunStart();
        scene.RunUpdate();
    }
    EXPECT_EQ(display.LabelText(), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::LabelHeight(2400), 48);
    // 2% of the screen height, cut to a whole number: 1280 gives 25.6, hence 25.
    EXPECT_EQ(FPSDisplay::LabelHeight(1280), 25);
}

TEST(FPSDisplay, FirstFramesShowALargeRate) {
    Time time;
    Scene scene;
    scene.Context().Provide(time);
    auto& display = scene.CreateGameObject("Fps").AddComponent<FPSDisplay>();
    time.Advance(1.0f / 60.0f);
    scene.RunStart();
    scene.RunUpdate();
    // Smoothing starts from zero and takes in a tenth of the first frame: 16.67 ms becomes 1.67
    // ms, or 600 fps.
    EXPECT_EQ(display.LabelText(), "1.7 ms (600 fps)");
}

// A first frame of 0.0275 s smooths to 0.00274999999 s: 2.75 ms once scaled in
// float, which shows as 2.8; scaled as a double it would be 2.7499999 and 2.7.
TEST(FPSDisplay, TheMillisecondsRoundHalfUpOnTheirDecimalDigits) {
    Time time;
    Scene scene;
    scene.Context().Provide(time);
    auto& display = scene.CreateGameObject("Fps").AddComponent<FPSDisplay>();
    time.Advance(0.0275f);
    scene.RunStart();
    scene.RunUpdate();
    EXPECT_EQ(display.LabelText(), "2.8 ms (364 fps)");
}
