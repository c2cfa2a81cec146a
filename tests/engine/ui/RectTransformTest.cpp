#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

struct RectCase {
    const char* Name;
    const char* Parent;  // nullptr: the canvas
    Layout Placement;
    UiRect At720;   // canvas units on 720 x 1280 (scale 1, so pixels too)
    UiRect At1080;  // pixels on 1080 x 2400 (scale 1.5, canvas 720 x 1600)
};

// Worked by hand from the anchors: size = span of the parent + size delta,
// pivot at the anchors' reference point + anchored position.
// clang-format off
const RectCase RectCases[] = {
    {"StretchedWithMargins", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}},
     {20, 20, 680, 1240}, {30, 30, 1020, 2340}},
    {"TopRightCorner", nullptr, {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}},
     {510, 1170, 200, 100}, {765, 2235, 300, 150}},
    {"BottomLeftCorner", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {16, 16}},
     {16, 16, 100, 50}, {24, 24, 150, 75}},
    {"BottomBar", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 40}},
     {0, 40, 720, 120}, {0, 60, 1080, 180}},
    {"CentredAboveMiddle", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 100}},
     {210, 590, 300, 300}, {315, 1125, 450, 450}},
    {"TopBandByFractions", nullptr, {{0, 0.9f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     {0, 1152, 720, 128}, {0, 2160, 1080, 240}},
    {"InsetInTheCorner", "TopRightCorner", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}},
     {520, 1180, 180, 80}, {780, 2250, 270, 120}},
};
// clang-format on

struct Built {
    const RectCase* Case;
    RectTransform* Rect;
};

}  // namespace

TEST(RectTransform, AnchorsLayOutAgainstTheParentAtBothScreenSizes) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait720);
    std::vector<Built> built;
    for (const RectCase& c : RectCases) {
        Component* parent = &canvas;
        for (const Built& b : built) {
            if (c.Parent != nullptr && std::string(b.Case->Name) == c.Parent) {
                parent = b.Rect;
            }
        }
        auto& object = AddElement(scene, *parent, c.Name, c.Placement);
        built.push_back({&c, object.GetComponent<RectTransform>()});
    }

    for (const Built& b : built) {
        SCOPED_TRACE(b.Case->Name);
        ExpectRectNear(b.Rect->CanvasRect(), b.Case->At720);
        ExpectRectNear(b.Rect->ScreenRect(), b.Case->At720);
    }
    // The same tree on a taller, denser screen: children keep their anchored
    // positions while the canvas grows to 720 x 1600 units.
    canvas.SetScreenSize(Portrait1080);
    for (const Built& b : built) {
        SCOPED_TRACE(b.Case->Name);
        const UiRect& px = b.Case->At1080;
        ExpectRectNear(b.Rect->ScreenRect(), px);
        ExpectRectNear(b.Rect->CanvasRect(), {px.X / 1.5f, px.Y / 1.5f, px.Width / 1.5f, px.Height / 1.5f});
        EXPECT_NEAR(b.Rect->AnchoredPosition().x, b.Case->Placement.AnchoredPosition.x, 1e-3f);
        EXPECT_NEAR(b.Rect->AnchoredPosition().y, b.Case->Placement.AnchoredPosition.y, 1e-3f);
    }
}

TEST(RectTransform, MovingTheTransformToAScreenPointPutsThePivotThere) {
    // Banners follow units by setting their world position to a projected
    // screen point: the canvas's world space is the screen.
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait1080);
    auto& container = AddElement(scene, canvas, "Container", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& banner = AddElement(scene, *container.GetComponent<RectTransform>(), "Banner",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {80, 40}, {0, 0}});
    banner.GetTransform().SetPosition({300.0f, 500.0f, 12.0f});

    auto& rect = *banner.GetComponent<RectTransform>();
    ExpectRectNear(rect.ScreenRect(), {300 - 60, 500, 120, 60});
    // Relative to the container's centre (360, 800 canvas units), in canvas units.
    EXPECT_NEAR(rect.AnchoredPosition().x, 200.0f - 360.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 500.0f / 1.5f - 800.0f, 1e-3f);

    // Scaling grows and shrinks the rectangle around its pivot.
    banner.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRectNear(rect.ScreenRect(), {300 - 30, 500, 60, 30});
}

TEST(RectTransform, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    Scene scene;
    Canvas& canvas = AddCanvas(scene, Portrait720);
    auto& parentObject =
        AddElement(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}});
    auto& panel = *parentObject.GetComponent<RectTransform>();
    auto& child = *AddElement(scene, panel, "Corner", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5}})
                       .GetComponent<RectTransform>();
    ExpectRectNear(child.CanvasRect(), {505, 685, 50, 50});

    // A pivot at the panel's corner moves the panel (point anchors); its child
    // keeps its place in the panel.
    panel.SetPivot({0.0f, 0.0f});
    ExpectRectNear(panel.CanvasRect(), {360, 640, 400, 200});
    ExpectRectNear(child.CanvasRect(), {705, 785, 50, 50});
    EXPECT_EQ(child.AnchoredPosition(), Vector2(-5.0f, -5.0f));

    // Stretching the child across the panel keeps size delta and position.
    child.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(child.SizeDelta(), Vector2(50.0f, 50.0f));
    EXPECT_NEAR(child.AnchoredPosition().x, -5.0f, 1e-3f);
    ExpectRectNear(child.CanvasRect(), {305, 585, 450, 250});
}
