// The shipped main canvas: its screens, and where the controls sit on a
// 720 x 1280 screen (the autoplay player taps these points).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/UnitCostsNavigatorUI.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/IPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameContent.h"
#include "flow/MainCanvas.h"
#include "flow/MainCanvasBuilder.h"
#include "levels/LevelLoaderUI.h"
#include "screens/FightStarterUI.h"
#include "screens/FriendlyFireUI.h"
#include "screens/WinscreenUI.h"

using namespace Engine;
using namespace Volley;

namespace {

// The headless screen with a notch of 150 pixels above and a system bar of 50 below.
class NotchedPlatform final : public IPlatform {
public:
    // Events, frame time and screen size come from the wrapped headless platform, so the safe area
    // is what sets this screen apart from the default one in these tests.
    void PollEvents(Application& application) override { _headless.PollEvents(application); }
    float NextFrameDelta() override { return _headless.NextFrameDelta(); }
    bool IsHeadless() const override { return true; }
    Vector2 ScreenSize() const override { return _headless.ScreenSize(); }
    // With the origin at the bottom left, the area runs from y = 50 to 50 + 1080 = 1130, which
    // leaves 1280 - 1130 = 150 pixels for the notch. The notch test's numbers (1130, 200, 590) all
    // follow from this rectangle.
    UiRect SafeArea() const override { return {0.0f, 50.0f, 720.0f, 1080.0f}; }
    void EndFrame(Application& application) override { _headless.EndFrame(application); }

private:
    HeadlessPlatform _headless;
};

// Builds the canvas from the content folder through its member initialisers, which run in
// declaration order: application, registries, registration, database, canvas. The constructor body
// comes after them, so the two frames it runs already have the finished canvas in the scene.
// Moving a member up or down changes this order and can break the build.
struct CanvasWorld {
    explicit CanvasWorld(std::unique_ptr<IPlatform> platform = std::make_unique<HeadlessPlatform>())
        : App(std::move(platform)) {
        App.RunFrame();  // the safe-area panels fit themselves a frame after start
        App.RunFrame();
    }
    // Clears the scene while the database and the registries are still alive, as members are
    // destroyed after this body.
    ~CanvasWorld() { App.GetScene().Clear(); }

    GameObject& Find(const std::string& path) {
        GameObject* object = App.GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // The button a tap at this pixel (origin bottom left) reaches, if any.
    Button* ButtonAt(const Vector2& pixel) const {
        // The hit may be a button's own graphic or a child such as its label, so the search goes
        // up through the parents. A null result has two meanings: nothing was hit, or the graphic
        // that was hit belongs to no button, as with a backdrop.
        Graphic* hit = Parts.Canvas.GetComponent<Canvas>()->Raycast(pixel);
        return hit != nullptr ? hit->GetGameObject().GetComponentInParent<Button>() : nullptr;
    }
    static Vector2 Centre(const GameObject& object) {
        return object.GetComponent<RectTransform>()->ScreenRect().Center();
    }

    Application App;
    ComponentRegistry Components;
    AssetRegistry Assets;
    // Exists for its side effect: the comma expression fills both registries and then yields true.
    // It has to stay between the registries and Content, so that the types are known before the
    // database and the canvas need them.
    bool Registered = (RegisterGameContent(Components, Assets), true);
    AssetDatabase Content{VOLLEY_CONTENT_DIR, Components, Assets};
    MainCanvasParts Parts = BuildMainCanvas(App.GetScene(), Content);
};

}  // namespace

TEST(MainCanvasContent, DeclaresItsFourScreensAndStartsWithOnlyTheHudShown) {
    CanvasWorld world;
    MainCanvas& canvas = world.Parts.Canvas;
    // These are ASSERTs because the checks below dereference the pointers; a null one has to end
    // the test here.
    ASSERT_NE(canvas.CostsNavigator, nullptr);
    ASSERT_NE(canvas.Winscreen, nullptr);
    ASSERT_NE(canvas.LevelLoader, nullptr);
    ASSERT_NE(canvas.FriendlyFire, nullptr);
    EXPECT_FALSE(canvas.Winscreen->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas.LevelLoader->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas.FriendlyFire->GetGameObject().ActiveSelf());
    // The fight starter comes from the build result, not from a field of MainCanvas like the four
    // screens above, so it is checked separately.
    EXPECT_FALSE(world.Parts.FightStarter.GetGameObject().ActiveSelf());
    EXPECT_EQ(canvas.CostsNavigator->GetTransform().ChildCount(), 0u);  // it holds nothing but banners
    // ActiveInHierarchy also requires the parents to be active, so these two lines cover the
    // canvas and its safe-area panel as well.
    EXPECT_TRUE(world.Find("MainCanvas/SafeArea/PowerBalance").ActiveInHierarchy());
    EXPECT_TRUE(world.Find("MainCanvas/SafeArea/LevelLabel").ActiveInHierarchy());
}

TEST(MainCanvasContent, FightAndFireSitAtTheBottomCornersAndTakeTheirTaps) {
    CanvasWorld world;
    // The starter is hidden after the build, and a hidden button takes no taps, so it has to be
    // shown before the raycasts below.
    world.Parts.FightStarter.Show();
    GameObject& fight = world.Find("MainCanvas/SafeArea/FightStarter/Fight");
    GameObject& fire = world.Find("MainCanvas/SafeArea/FightStarter/Fire");
    // The two centres mirror each other about the middle of the 720-pixel screen: 360 - 170 = 190
    // and 360 + 170 = 530.
    EXPECT_EQ(CanvasWorld::Centre(fight), Vector2(190.0f, 150.0f));
    EXPECT_EQ(CanvasWorld::Centre(fire), Vector2(530.0f, 150.0f));
    EXPECT_EQ(world.ButtonAt({190.0f, 150.0f}), fight.GetComponent<Button>());
    EXPECT_EQ(world.ButtonAt({530.0f, 150.0f}), fire.GetComponent<Button>());
    // The notice over the battlefield does not swallow taps or drags.
    world.Parts.Canvas.FriendlyFire->Show();
    EXPECT_EQ(world.ButtonAt({360.0f, 640.0f}), nullptr);
    const Vector2 notice = CanvasWorld::Centre(world.Find("MainCanvas/SafeArea/FriendlyFire/Notice"));
    // Asks the raycast directly, because ButtonAt would also return null if the notice caught the
    // tap: it has no button above it. A null graphic shows that the tap passes through.
    EXPECT_EQ(world.Parts.Canvas.GetComponent<Canvas>()->Raycast(notice), nullptr);
}

TEST(MainCanvasContent, TheWinscreenShowsVictoryOrDefeatAndItsButtonClosesIt) {
    for (bool won : {true, false}) {
        CanvasWorld world;
        WinscreenUI& screen = *world.Parts.Canvas.Winscreen;
        int closed = 0;
        screen.Show(WinscreenData{won}, [&] { ++closed; });
        // 90 frames are 1.5 s at 1/60 s each, time for the entrance to finish so that the button
        // is measured at rest.
        for (int i = 0; i < 90; ++i) {
            world.App.RunFrame();
        }
        GameObject& button = world.Find("MainCanvas/SafeArea/Winscreen/Button");
        EXPECT_EQ(CanvasWorld::Centre(button), Vector2(360.0f, 340.0f));
        EXPECT_EQ(world.Find("MainCanvas/SafeArea/Winscreen/TitlePanel/Title").GetComponent<Text>()->String(),
                  won ? "VICTORY" : "DEFEAT");
        EXPECT_EQ(world.Find("MainCanvas/SafeArea/Winscreen/Button/Label").GetComponent<Text>()->String(),
                  won ? "NEXT LEVEL" : "TRY AGAIN");
        // The backdrop takes every other tap while the screen is up.
        EXPECT_EQ(world.ButtonAt({190.0f, 150.0f}), nullptr);
        // An ASSERT, since the next line clicks through the same lookup and would dereference null
        // if the button were not reached there. Clicking what the raycast finds, not the object
        // found by path, also proves that the label or another graphic does not block it.
        ASSERT_EQ(world.ButtonAt({360.0f, 340.0f}), button.GetComponent<Button>());
        world.ButtonAt({360.0f, 340.0f})->Click();
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
    }
}

// The same canvas on a screen whose safe area is centred at y = 50 + 1080 / 2 = 590 instead of
// 640. Controls placed from the bottom edge therefore move up by 50 pixels, while those placed
// from the centre move down by 50.
TEST(MainCanvasContent, OnANotchedScreenEverythingStaysInsideTheSafeAreaFromTheFirstShow) {
    CanvasWorld world(std::make_unique<NotchedPlatform>());
    const UiRect label =
        world.Find("MainCanvas/SafeArea/LevelLabel").GetComponent<RectTransform>()->ScreenRect();
    // Y is the lower edge of the rectangle, so Y + Height is the label's top, and 1130 is where
    // the notch begins.
    EXPECT_LE(label.Y + label.Height, 1130.0f);
    world.Parts.FightStarter.Show();
    const UiRect fight =
        world.Find("MainCanvas/SafeArea/FightStarter/Fight").GetComponent<RectTransform>()->ScreenRect();
    // 150 pixels above the safe area's bottom edge at 50 gives 200; x stays at 190 because the
    // safe area keeps the full width.
    EXPECT_EQ(fight.Center(), Vector2(190.0f, 200.0f));

    // The win screen fits itself only when it first shows; its title must still come to rest inside.
    WinscreenUI& screen = *world.Parts.Canvas.Winscreen;
    screen.Show(WinscreenData{true}, [] {});
    for (int i = 0; i < 90; ++i) {
        world.App.RunFrame();
    }
    const UiRect title =
        world.Find("MainCanvas/SafeArea/Winscreen/TitlePanel").GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(title.Center(), Vector2(360.0f, 590.0f + 140.0f));  // at rest, above the safe area's centre
    const UiRect backdrop =
        world.Find("MainCanvas/SafeArea/Winscreen/Background").GetComponent<RectTransform>()->ScreenRect();
    // Inequalities, because the backdrop may reach past the screen; what matters is that no strip
    // stays uncovered beside the safe area.
    EXPECT_LE(backdrop.Y, 0.0f);  // the backdrop still covers the whole screen
    EXPECT_GE(backdrop.Y + backdrop.Height, 1280.0f);
    // The button keeps its distance from the centre: 640 - 300 = 340 on the plain screen, 590 -
    // 300 = 290 here.
    EXPECT_EQ(CanvasWorld::Centre(world.Find("MainCanvas/SafeArea/Winscreen/Button")),
              Vector2(360.0f, 290.0f));
}

TEST(MainCanvasContent, ACanvasWithoutItsScreensIsReportedWithItsFile) {
    // Root is the JSON of the template's root object, and Message is a fragment that the reported
    // error has to contain.
    struct Case {
        const char* Root;
        const char* Message;
    };
    // Each case breaks one thing and keeps the rest good enough for the build to get as far as
    // that check. That is why the long cases put many components on a single object C and let the
    // references point back to it: every reference resolves, and the one missing component is left
    // to fail. In the case where 'W' has no WinscreenUI, a child of W does carry a win-screen
    // component, yet the reference to W must still be refused.
    const Case cases[] = {
        {R"({"name": "MainCanvas", "components": [{"type": "Canvas"}]})", "no MainCanvas component"},
        // Without its Canvas nothing is drawn or tapped: no level could be decided.
        {R"({"name": "MainCanvas", "components": [{"type": "RectTransform"},
                                                  {"type": "MainCanvas", "CostsNavigator": "C", "Winscreen": "C",
                                                   "LevelLoader": "C", "FriendlyFire": "C"}],
             "children": [{"name": "C", "components": [{"type": "RectTransform"},
                 {"type": "UnitCostsNavigatorUI", "_bannerTemplate": "ui/banner.json"}, {"type": "LevelLoaderUI"},
                 {"type": "FriendlyFireUI", "_text": "C"}, {"type": "Button"},
                 {"type": "WinscreenUI", "_background": "C", "_title": "C", "_button": "C"},
                 {"type": "WinscreenBackgroundUI", "_image": "C"}, {"type": "Image"},
                 {"type": "WinscreenTitleUI", "_titlePanel": "C", "_titleOffScreenPosition": "C"},
                 {"type": "WinscreenButtonUI", "_button": "C"}, {"type": "FightStarterUI"}]}]})",
         "MainCanvas needs a Canvas component"},
        {R"({"name": "MainCanvas", "components": [{"type": "Canvas"}, {"type": "MainCanvas"}]})",
         "required field is missing"},
        {R"({"name": "MainCanvas", "components": [{"type": "Canvas"}, {"type": "MainCanvas", "CostsNavigator": "C", "Winscreen": "W",
                                                   "LevelLoader": "L", "FriendlyFire": "F"}],
             "children": [{"name": "C", "components": [{"type": "UnitCostsNavigatorUI", "_bannerTemplate": "ui/banner.json"}]},
                          {"name": "W", "components": [{"type": "WinscreenUI", "_background": "W", "_title": "W", "_button": "W"}]},
                          {"name": "L", "components": [{"type": "LevelLoaderUI"}]},
                          {"name": "F", "components": [{"type": "FriendlyFireUI", "_text": "F"}]}]})",
         "no WinscreenBackgroundUI"},
        {R"({"name": "MainCanvas", "components": [{"type": "Canvas"}, {"type": "MainCanvas", "CostsNavigator": "C", "Winscreen": "W",
                                                   "LevelLoader": "L", "FriendlyFire": "F"}],
             "children": [{"name": "C", "components": [{"type": "UnitCostsNavigatorUI", "_bannerTemplate": "ui/banner.json"}]},
                          {"name": "W", "children": [{"name": "B", "components": [{"type": "WinscreenBackgroundUI", "_image": "W/B"},
                                                                                 {"type": "Image"}]}]},
                          {"name": "L", "components": [{"type": "LevelLoaderUI"}]},
                          {"name": "F", "components": [{"type": "FriendlyFireUI", "_text": "F"}]}]})",
         "'W' has no WinscreenUI"},
        {R"({"name": "MainCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                                  {"type": "MainCanvas", "CostsNavigator": "C", "Winscreen": "C",
                                                   "LevelLoader": "C", "FriendlyFire": "C"}],
             "children": [{"name": "C", "components": [{"type": "RectTransform"},
                 {"type": "UnitCostsNavigatorUI", "_bannerTemplate": "ui/banner.json"}, {"type": "LevelLoaderUI"},
                 {"type": "FriendlyFireUI", "_text": "C"}, {"type": "Button"},
                 {"type": "WinscreenUI", "_background": "C", "_title": "C", "_button": "C"},
                 {"type": "WinscreenBackgroundUI", "_image": "C"}, {"type": "Image"},
                 {"type": "WinscreenTitleUI", "_titlePanel": "C", "_titleOffScreenPosition": "C"},
                 {"type": "WinscreenButtonUI", "_button": "C"}]}]})",
         "no FightStarterUI"},
    };
    for (const Case& c : cases) {
        ContentTesting::ContentFolder folder;
        // The navigator components in the cases name this banner template, so the file has to be
        // there for the reference to resolve.
        folder.Write("ui/banner.json", R"({"template": "Banner", "root": {"name": "Banner"}})");
        folder.Write(MainCanvasFile, std::string(R"({"template": "MainCanvas", "root": )") + c.Root + "}");
        Application app(std::make_unique<HeadlessPlatform>());
        ComponentRegistry components;
        AssetRegistry assets;
        RegisterGameContent(components, assets);
        AssetDatabase content(folder.Path(), components, assets);
        try {
            BuildMainCanvas(app.GetScene(), content);
            // Reached when the build does not throw; without it a canvas accepted by mistake would
            // pass the case silently.
            ADD_FAILURE() << c.Message << ": the canvas was built";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), MainCanvasFile);
            // Searches for a fragment, so the message may add details such as object names around
            // it.
            EXPECT_NE(error.Message().find(c.Message), std::string::npos) << error.what();
        }
        app.RunFrame();  // what a failed build made goes at the end of the frame
        EXPECT_EQ(app.GetScene().Find("MainCanvas"), nullptr) << c.Message;
        // Empties the scene while the database and registries of this round still exist: app was
        // declared first, so it is destroyed last.
        app.GetScene().Clear();
    }
}

TEST(MainCanvasContent, DefeatWearsItsOwnColoursNotTheVictorysGold) {
    // Builds a fresh world for either result, so no colour from one can carry over into the other.
    // The colours are returned as values and can be compared after both worlds are gone.
    auto colours = [](bool won) {
        CanvasWorld world;
        world.Parts.Canvas.Winscreen->Show(WinscreenData{won}, [] {});
        for (int i = 0; i < 90; ++i) {
            world.App.RunFrame();
        }
        std::vector<Vector4> found;
        for (const char* path :
             {"TitlePanel/Picture/Emblem", "TitlePanel/Picture/Glow", "TitlePanel/Title", "Button"}) {
            found.push_back(world.Find(std::string("MainCanvas/SafeArea/Winscreen/") + path)
                                .GetComponent<Graphic>()
                                ->Color());
        }
        return found;
    };
    const std::vector<Vector4> victory = colours(true);
    const std::vector<Vector4> defeat = colours(false);
    ASSERT_EQ(victory.size(), defeat.size());
    for (std::size_t i = 0; i < victory.size(); ++i) {
        // The index in the message follows the path list above: 0 is the emblem, 1 the glow, 2 the
        // title and 3 the button.
        EXPECT_NE(victory[i], defeat[i]) << i;
        // Gold and green read as winning: a defeat's colours lean red.
        EXPECT_GT(defeat[i].r, defeat[i].g) << i;
    }
}

TEST(MainCanvasContent, DefeatHasItsOwnVectorEmblem) {
    auto emblem = [](bool won) {
        CanvasWorld world;
        world.Parts.Canvas.Winscreen->Show(WinscreenData{won}, [] {});
        // One frame is enough here, as the test reads which sprite is set and not where the
        // entrance has got to.
        world.App.RunFrame();
        std::vector<Sprite> found;
        for (const char* path : {"TitlePanel/Picture/Emblem", "TitlePanel/Picture/Mark"}) {
            found.push_back(world.Find(std::string("MainCanvas/SafeArea/Winscreen/") + path)
                                .GetComponent<Image>()
                                ->GetSprite());
        }
        return found;
    };
    const std::vector<Sprite> victory = emblem(true);
    const std::vector<Sprite> defeat = emblem(false);
    for (std::size_t i = 0; i < victory.size(); ++i) {
        // Outlines, not atlas bitmaps, so they stay sharp at any size.
        EXPECT_EQ(victory[i].Shape, Sprite::Kind::Polygon) << i;
        EXPECT_EQ(defeat[i].Shape, Sprite::Kind::Polygon) << i;
        // The comparison below dereferences both paths, so a missing one has to stop the test
        // first.
        ASSERT_NE(victory[i].Path, nullptr);
        ASSERT_NE(defeat[i].Path, nullptr);
        // Compares the points and not the pointers: two separate path objects holding the same
        // outline would still count as the same emblem.
        EXPECT_NE(victory[i].Path->Points(), defeat[i].Path->Points()) << i;
    }
}
