/*
 * Checks how a canvas turns a screen size into a scale factor and its element tree into a list of
 * coloured quads. Scale comes from comparing the screen with a reference resolution, and the
 * rectangles of the elements are multiplied by it to reach pixels. Draw lists are built by walking
 * the tree, applying group alpha and button tints and leaving out what cannot be seen. The caller
 * owns the list, and building adds to it without clearing it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;
using namespace Engine::Testing;

// Tests the static formula over a table first, then a live canvas, to show that the canvas feeds
// its screen size and match value into the same result.
TEST(Canvas, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        Vector2 Screen;
        float Match;
        float Scale;
    };
    // The reference works out as 720 x 1280: 1080 / 720 = 1.5 by width and 2400 / 1280 = 1.875 by
    // height. A match of 0.5 blends their logarithms, giving the geometric mean of about 1.677 and
    // not the plain average of 1.6875.
    const Case cases[] = {
        {{720, 1280}, 0.0f, 1.0f},
        {{1080, 2400}, 0.0f, 1.5f},                      // width ratio
        {{1080, 2400}, 1.0f, 1.875f},                    // height ratio
        {{1080, 2400}, 0.5f, std::sqrt(1.5f * 1.875f)},  // halfway in doublings
        {{1440, 2560}, 0.3f, 2.0f},                      // same ratio both ways
        {{1280, 720}, 0.0f, 1280.0f / 720.0f},           // landscape, width matched
        {{1080, 2400}, 7.0f, 1.875f},                    // match clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Screen.x << "x" << c.Screen.y << " match " << c.Match);
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.Screen, Canvas::DefaultReferenceResolution, c.Match),
                    c.Scale, 1e-5f);
    }

    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    canvas.SetMatchWidthOrHeight(1.0f);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.875f, 1e-5f);
    // In canvas units the matched height stays at 1280 while the width becomes 1080 / 1.875 = 576;
    // multiplying both by the scale gives back the full screen in pixels.
    ExpectRectNear(canvas.GetRectTransform().CanvasRect(), {0, 0, 1080 / 1.875f, 1280});
    ExpectRectNear(canvas.GetRectTransform().ScreenRect(), {0, 0, 1080, 2400});
}

TEST(Canvas, DrawOrderFollowsTheHierarchy) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene);
    // Colours name the elements; red channel = expected drawing position.
    auto& back = AddElement<Image>(scene, canvas, "Back");
    auto& panel = AddElement<Image>(scene, canvas, "Panel");
    AddElement<Image>(scene, panel, "PanelChildA").SetColor({0.2f, 0, 0, 1});
    AddElement<Image>(scene, panel, "PanelChildB").SetColor({0.3f, 0, 0, 1});
    auto& front = AddElement<Image>(scene, canvas, "Front");
    back.SetColor({0.0f, 0, 0, 1});
    panel.SetColor({0.1f, 0, 0, 1});
    front.SetColor({0.4f, 0, 0, 1});
    // Children created before their parent's colour was set, and a sibling
    // inserted late: order is the tree's, not creation's.
    AddElement<Image>(scene, back, "BackChild").SetColor({0.05f, 0, 0, 1});

    UiDrawList list;
    canvas.BuildDrawList(720, 1280, list);
    ASSERT_EQ(list.Quads.size(), 6u);
    // Depth first, a parent before its children and siblings in order: Back, BackChild, Panel,
    // PanelChildA, PanelChildB, Front. BackChild was made last yet comes second.
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f};
    for (std::size_t i = 0; i < list.Quads.size(); ++i) {
        EXPECT_FLOAT_EQ(list.Quads[i].Color.r, expected[i]) << "quad " << i;
    }
}

// Builds one canvas holding an element for each rule, so the number of quads proves what was
// skipped and their order tells which one is which.
TEST(Canvas, DrawListAppliesGroupsActivityAndButtonTints) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    auto& faded = AddElement(scene, canvas, "Faded");
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& image = AddElement<Image>(scene, *faded.GetComponent<RectTransform>(), "Image",
                                    {{0, 0}, {0, 0}, {0, 0}, {100, 40}, {10, 20}});
    image.SetColor({1.0f, 0.5f, 0.25f, 0.8f});
    auto& hidden = AddElement<Image>(scene, canvas, "Hidden");
    hidden.GetGameObject().SetActive(false);
    auto& disabled = AddElement<Image>(scene, canvas, "Disabled");
    disabled.SetEnabled(false);
    auto& invisible = AddElement(scene, canvas, "Invisible");
    invisible.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    AddElement<Image>(scene, *invisible.GetComponent<RectTransform>(), "UnderInvisible");
    auto& buttonObject = AddElement(scene, canvas, "Button");
    buttonObject.AddComponent<Image>();
    auto& button = buttonObject.AddComponent<Button>();
    button.SetInteractable(false);

    UiDrawList list;
    canvas.BuildDrawList(1080, 2400, list);
    // Left out are the inactive object, the disabled image, and the image under a group whose
    // alpha is 0.
    ASSERT_EQ(list.Quads.size(), 2u);  // the faded image and the button
    const UiDrawList::Quad& quad = list.Quads[0];
    // Faded's rectangle is 100 x 100 units centred on the screen (540, 1200):
    // its bottom-left corner is 75 px left and below the centre.
    EXPECT_NEAR(quad.Position.x, 540 - 75 + 15, 1e-3f);
    // The scale is 1080 / 720 = 1.5, so the offset of 20 units becomes 30 px and y is 1200 - 75 +
    // 30 = 1155; likewise x is 540 - 75 + 15 = 480.
    EXPECT_NEAR(quad.Position.y, 1200 - 75 + 30, 1e-3f);
    EXPECT_NEAR(quad.Size.x, 150, 1e-3f);
    EXPECT_NEAR(quad.Size.y, 60, 1e-3f);
    // The group changes alpha alone: 0.8 * 0.5 = 0.4, with the other channels as they were set.
    EXPECT_EQ(quad.Color, Vector4(1.0f, 0.5f, 0.25f, 0.4f));
    EXPECT_EQ(quad.Texture, UiTexture::Sprites);
    // The button's image was given no colour of its own, so the tint comes through unchanged.
    EXPECT_EQ(list.Quads[1].Color, Button::DefaultDisabledTint);

    // Appending: a second canvas (or frame) adds to what is there.
    canvas.BuildDrawList(1080, 2400, list);
    EXPECT_EQ(list.Quads.size(), 4u);
}
