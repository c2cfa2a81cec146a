// The UI components as content authors them.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/EngineContent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Takes authored JSON all the way to live objects: a folder for the file, the registries, the
// database that reads it and a scene to instantiate into. The declaration order matters. Database
// is initialised from Folder, Components and Assets, so they must stand above it, and members are
// destroyed in reverse, so World goes first.
struct UiContent {
    // The body runs once the members exist, so Database is constructed while the registries are
    // still unfilled; registration has to be done before the first Load.
    UiContent() { RegisterEngineContent(Components, Assets); }

    // Wraps `root`, the JSON text of one object, in a template called Screen and loads it through
    // the database. The wrapper is why field paths in errors start with /root. Each call writes
    // the same file name, so the tests make a new UiContent for each document.
    const ContentTemplate& Load(const std::string& root) {
        Folder.Write("ui/screen.json", R"({"template": "Screen", "root": )" + root + "}");
        return Database.LoadTemplate("ui/screen.json");
    }

    ContentTesting::ContentFolder Folder;
    ComponentRegistry Components;
    AssetRegistry Assets;
    AssetDatabase Database{Folder.Path(), Components, Assets};
    Scene World;
};

}  // namespace

TEST(UiContent, AuthoredFieldsReachTheComponentsAndTheLayoutMatchesTheScreen) {
    UiContent content;
    const ContentTemplate& screen = content.Load(R"({"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [360, 640], "sortOrder": 2}],
        "children": [{"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [-40, 50], "anchoredPosition": [0, -10]},
            {"type": "Image", "colour": "#ff000080", "sprite": {"shape": "roundedRect", "cornerRadius": 12},
             "fillAmount": 0.25, "fillOrigin": "right", "raycastTarget": false},
            {"type": "Button", "interactable": false, "pressedTint": [0.5, 0.5, 0.5, 1]},
            {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
          "children": [{"name": "Label", "components": [
            {"type": "Text", "text": "50%", "fontSize": 20, "alignment": "lowerRight", "fontStyle": "bold"}]}]}]})");
    GameObject& root = content.World.Instantiate(screen);
    auto& canvas = *root.GetComponent<Canvas>();
    EXPECT_EQ(canvas.ReferenceResolution(), Vector2(360.0f, 640.0f));
    EXPECT_EQ(canvas.SortOrder(), 2);
    canvas.SetScreenSize({720.0f, 1280.0f});  // twice the reference: two pixels a unit

    // The path is built from the object names in the JSON, starting with the root object's; the
    // template's own name, Screen, is not part of it.
    GameObject& bar = *content.World.Find("Canvas/Bar");
    // 320 x 50 units hanging 10 units below the top edge, in pixels.
    UiRect rect = bar.GetComponent<RectTransform>()->ScreenRect();
    // The anchors span the full 360 units, so the width is 360 - 40 = 320. The pivot is in the
    // middle, which leaves 20 units on each side: 40 px at two pixels a unit.
    EXPECT_NEAR(rect.X, 40.0f, 1e-3f);
    EXPECT_NEAR(rect.Width, 640.0f, 1e-3f);
    // With pivot y at 1 the anchored position places the top edge: 640 - 10 = 630 units, or 1260
    // px. Y is the bottom edge, hence the sum.
    EXPECT_NEAR(rect.Y + rect.Height, 1280.0f - 20.0f, 1e-3f);
    EXPECT_NEAR(rect.Height, 100.0f, 1e-3f);

    auto& image = *bar.GetComponent<Image>();
    // The last two hex digits are the alpha: 0x80 is 128 of 255, slightly more than one half.
    EXPECT_EQ(image.Color(), Vector4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(image.GetSprite(), Sprite::RoundedRect(12.0f));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_EQ(image.GetFillOrigin(), Image::FillOrigin::Right);
    EXPECT_FALSE(image.RaycastTarget());
    EXPECT_FALSE(bar.GetComponent<Button>()->Interactable());
    EXPECT_EQ(bar.GetComponent<Button>()->PressedTint(), Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(bar.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_FALSE(bar.GetComponent<CanvasGroup>()->BlocksRaycasts());

    auto& label = *content.World.Find("Canvas/Bar/Label")->GetComponent<Text>();
    EXPECT_EQ(label.String(), "50%");
    EXPECT_FLOAT_EQ(label.FontSize(), 20.0f);
    EXPECT_EQ(label.GetAlignment(), Text::Alignment::LowerRight);
    EXPECT_EQ(label.FontStyle(), FontAtlas::Style::Bold);
    content.World.Clear();
}

TEST(UiContent, ASpriteIsAShapeNameOrAShapeWithItsCornerRadius) {
    struct Case {
        const char* Json;
        Sprite Expected;
    };
    // The circle appears both as a bare name and as an object, and both forms must give equal
    // sprites. The rounded rectangle uses the object form, which has room for its radius.
    const Case cases[] = {
        {R"("solid")", Sprite::Solid()},
        {R"("circle")", Sprite::Circle()},
        {R"("gradient")", Sprite::Gradient()},
        {R"({"shape": "roundedRect", "cornerRadius": 8})", Sprite::RoundedRect(8.0f)},
        {R"({"shape": "circle"})", Sprite::Circle()},
    };
    // A new UiContent for each case gives it its own database and scene, so a template loaded for
    // one shape cannot be mistaken for the next, although the file name is the same.
    for (const Case& c : cases) {
        UiContent content;
        const ContentTemplate& screen = content.Load(
            std::string(R"({"name": "Dot", "components": [{"type": "Image", "sprite": )") + c.Json + "}]}");
        GameObject& dot = content.World.Instantiate(screen);
        EXPECT_EQ(dot.GetComponent<Image>()->GetSprite(), c.Expected) << c.Json;
        content.World.Clear();
    }
}

// The order of the points is part of what is kept: with y up, the authored triangle has a signed
// area of -0.5, and reversing the list makes it +0.5. The expected points are therefore the
// authored ones read from last to first.
TEST(UiContent, APolygonSpriteKeepsItsAuthoredOutline) {
    UiContent content;
    const ContentTemplate& screen = content.Load(R"({"name": "Dot", "components": [{"type": "Image",
        "sprite": {"shape": "polygon", "points": [[0, 0], [0, 1], [1, 0.5]]}}]})");
    GameObject& dot = content.World.Instantiate(screen);
    const Sprite& sprite = dot.GetComponent<Image>()->GetSprite();
    ASSERT_EQ(sprite.Shape, Sprite::Kind::Polygon);
    // A fatal check, because the next expectation dereferences Path.
    ASSERT_NE(sprite.Path, nullptr);
    // Authored clockwise, kept counter-clockwise.
    EXPECT_EQ(sprite.Path->Points(), (std::vector<Vector2>{{1, 0.5f}, {0, 1}, {0, 0}}));
    content.World.Clear();
}

TEST(UiContent, BadSpritesAndNamesAreReportedAtTheirField) {
    // Field is the path to the offending value, with array positions counted from zero: points/1/1
    // is the second coordinate of the second point, the "x". An unknown or unsuitable key is
    // reported at that key, a missing one at the sprite that lacks it.
    struct Case {
        const char* Component;
        const char* Field;
        const char* Message;
    };
    // In the self-crossing outline, the edge from (0,0) to (1,1) meets the one from (1,0) to (0,1)
    // at (0.5, 0.5). No single point is to blame, so the error names the whole list.
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "star"})", "/root/components/0/sprite", "unknown shape 'star'"},
        {R"({"type": "Image", "sprite": {"cornerRadius": 3}})", "/root/components/0/sprite",
         "needs a \"shape\""},
        {R"({"type": "Image", "sprite": {"shape": "circle", "radius": 3}})",
         "/root/components/0/sprite/radius", "unknown field"},
        {R"({"type": "Text", "alignment": "centre"})", "/root/components/0/alignment",
         "unknown value 'centre'"},
        {R"({"type": "Image", "fillOrigin": "middle"})", "/root/components/0/fillOrigin",
         "unknown value 'middle'"},
        {R"({"type": "Image", "sprite": "polygon"})", "/root/components/0/sprite", "needs its \"points\""},
        {R"({"type": "Image", "sprite": {"shape": "polygon", "points": [[0, 0], [1, 1], [1, 0], [0, 1]]}})",
         "/root/components/0/sprite/points", "crosses itself"},
        {R"({"type": "Image", "sprite": {"shape": "polygon", "points": [[0, 0], [1, "x"], [0, 1]]}})",
         "/root/components/0/sprite/points/1/1", "expected a number"},
        {R"({"type": "Image", "sprite": {"shape": "circle", "points": [[0, 0], [1, 0], [0, 1]]}})",
         "/root/components/0/sprite/points", "only polygons have points"},
    };
    for (const Case& c : cases) {
        UiContent content;
        try {
            // The error has to come from loading itself; nothing is instantiated here.
            content.Load(std::string(R"({"name": "Dot", "components": [)") + c.Component + "]}");
            // Reached only when Load does not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.Component << " loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "ui/screen.json");
            EXPECT_EQ(error.Field(), c.Field) << c.Component;
            // Message is only a fragment to be found in the text, so the wording around it may
            // change, while file and field must match exactly.
            EXPECT_NE(error.Message().find(c.Message), std::string::npos) << error.what();
        }
    }
}

// A canvas authored without a RectTransform of its own: its children are laid
// out against the full canvas, as with one.
TEST(UiContent, ACanvasRootWithoutARectTransformLaysOutAgainstTheWholeCanvas) {
    // The first variant carries its own trailing comma, so the components array stays valid JSON
    // when the empty one is put in its place.
    for (const char* rootRect : {R"({"type": "RectTransform"}, )", ""}) {
        UiContent content;
        const ContentTemplate& screen = content.Load(std::string(R"({"name": "Canvas", "components": [)") +
                                                     rootRect + R"({"type": "Canvas"}],
            "children": [
              {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [10, 20]}]},
              {"name": "Stretched", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [1, 1], "sizeDelta": [-40, -40]}]}]})");
        GameObject& root = content.World.Instantiate(screen);
        root.GetComponent<Canvas>()->SetScreenSize({720.0f, 1280.0f});
        UiRect corner = content.World.Find("Canvas/Corner")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(corner.X, 10.0f, 1e-3f) << rootRect;
        EXPECT_NEAR(corner.Y, 20.0f, 1e-3f) << rootRect;
        EXPECT_NEAR(corner.Width, 100.0f, 1e-3f) << rootRect;
        // This child depends on the size of the canvas, unlike the corner one, whose anchors meet
        // in a point: 720 - 40 = 680 by 1280 - 40 = 1240, with a margin of 20 on each side.
        UiRect stretched =
            content.World.Find("Canvas/Stretched")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(stretched.X, 20.0f, 1e-3f) << rootRect;
        EXPECT_NEAR(stretched.Y, 20.0f, 1e-3f) << rootRect;
        EXPECT_NEAR(stretched.Width, 680.0f, 1e-3f) << rootRect;
        EXPECT_NEAR(stretched.Height, 1240.0f, 1e-3f) << rootRect;
    }
}
