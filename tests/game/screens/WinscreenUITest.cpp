/*
 * Drives a hand-built win screen through showing, animating, clicking and showing again, and
 * compares its widgets with known start and rest values. The fixture wires the three animated
 * pieces first and passes them to the screen last; its Show then records what the closing callback
 * sees. Time advances by frames of 1/60 s, so a test picks a frame count just before or after the
 * moment when a piece should finish. The durations are parameters, which lets a test make any of
 * the pieces the longest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ResultImageContent.h"
#include "screens/ResultTextContent.h"
#include "screens/WinscreenBackgroundUI.h"
#include "screens/WinscreenButtonUI.h"
#include "screens/WinscreenTitleUI.h"
#include "screens/WinscreenUI.h"

using namespace Engine;
using namespace Volley;

namespace {

// The alpha given to the backdrop's colour during setup. The fade has to end at this authored
// value, not at 1.
constexpr float BackdropAlpha = 0.8f;
// Positions in screen pixels. OffScreen lies 1600 - 1280 = 320 pixels above the top edge, and both
// share x = 360, so the panel's way in is purely vertical.
const Vector3 PanelAtRest{360.0f, 900.0f, 0.0f};
const Vector3 OffScreen{360.0f, 1600.0f, 0.0f};

// Lengths of the three pieces in seconds. They differ by default, so a test can catch a moment
// when one is done and the others still run.
struct Durations {
    float Background = 0.3f;
    float Title = 0.6f;
    float Button = 0.4f;
};

// A win screen built as the canvas content builds it: backdrop, title panel
// with a picture and a label, and a button with a picture and a label.
struct WinscreenWorld {
    explicit WinscreenWorld(Durations durations = {}, bool withContents = true) {
        Scene& scene = App.GetScene();
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& screen = scene.CreateGameObject("Winscreen", &canvas.GetTransform());
        // Hidden before any child is added, so the screen first becomes active through Show.
        screen.SetActive(false);
        Transform* root = &screen.GetTransform();

        Backdrop = &scene.CreateGameObject("Background", root).AddComponent<Image>();
        Backdrop->SetColor({0.0f, 0.0f, 0.1f, BackdropAlpha});
        auto& background = Backdrop->GetGameObject().AddComponent<WinscreenBackgroundUI>();
        background.Setup(*Backdrop, durations.Background);

        // The canvas's centre is the screen's, (360, 640).
        auto& marker = scene.CreateGameObject("Marker", root).AddComponent<RectTransform>();
        // Anchored positions count from the centre, so the marker gets 1600 - 640 = 960 and the
        // panel below gets 900 - 640 = 260.
        marker.SetAnchoredPosition({0.0f, OffScreen.y - 640.0f});
        auto& panelObject = scene.CreateGameObject("Panel", root);
        panelObject.AddComponent<RectTransform>().SetAnchoredPosition({0.0f, PanelAtRest.y - 640.0f});
        Panel = &panelObject.AddComponent<Image>();
        TitlePicture = &scene.CreateGameObject("Picture", &Panel->GetTransform()).AddComponent<Image>();
        TitleLabel = &scene.CreateGameObject("Label", &Panel->GetTransform()).AddComponent<Text>();
        TitleLabel->SetString("authored");
        auto& title = Panel->GetGameObject().AddComponent<WinscreenTitleUI>();
        // The panel's authored position is where it comes to rest, and the marker gives the place
        // it starts from.
        title.Setup(*Panel, marker, durations.Title);

        auto& buttonObject = scene.CreateGameObject("Button", root);
        ButtonPicture = &buttonObject.AddComponent<Image>();
        Tap = &buttonObject.AddComponent<Button>();
        ButtonLabel = &scene.CreateGameObject("Label", &buttonObject.GetTransform()).AddComponent<Text>();
        auto& button = buttonObject.AddComponent<WinscreenButtonUI>();
        button.Setup(*Tap, durations.Button);

        // Without contents the lists stay empty, and the widgets must keep what was set above,
        // such as the "authored" label.
        if (withContents) {
            // Mixed kinds, in the order they apply.
            title.SetContents({&AddImageContent(*TitlePicture, Sprite::Circle(), Sprite::RoundedRect(8.0f)),
                               &AddTextContent(*TitleLabel, "VICTORY", "DEFEAT")});
            button.SetContents(
                {&AddTextContent(*ButtonLabel, "NEXT LEVEL", "TRY AGAIN"),
                 &AddImageContent(*ButtonPicture, Sprite::RoundedRect(30.0f), Sprite::Solid())});
        }
        Screen = &screen.AddComponent<WinscreenUI>();
        Screen->Setup(background, title, button);
    }
    ~WinscreenWorld() { App.GetScene().Clear(); }

    // Puts the content component on the widget's own object and returns a reference, whose address
    // goes into the lists for SetContents. The scene owns the component, so the pointer is good
    // until the scene is cleared.
    static ResultImageContent& AddImageContent(Image& image, Sprite victory, Sprite defeat) {
        auto& content = image.GetGameObject().AddComponent<ResultImageContent>();
        content.SetContent(image);
        content.SetValues(victory, defeat);
        return content;
    }
    static ResultTextContent& AddTextContent(Text& text, std::string victory, std::string defeat) {
        auto& content = text.GetGameObject().AddComponent<ResultTextContent>();
        content.SetContent(text);
        content.SetValues(std::move(victory), std::move(defeat));
        return content;
    }

    // The callback notes whether the screen was still active at the moment it ran, which tells
    // hiding before the call from hiding after it.
    void Show(bool won) {
        Screen->Show(WinscreenData{won}, [this] {
            ++Closed;
            ShownWhenCalled = Screen->GetGameObject().ActiveSelf();
        });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            App.RunFrame();
        }
    }
    bool Shown() const { return Screen->GetGameObject().ActiveSelf(); }
    Vector3 PanelPosition() const { return Panel->GetTransform().Position(); }
    float ButtonScale() const { return Tap->GetTransform().LocalScale().x; }
    // The panel gets a tolerance because its position is worked out from its anchor and parents;
    // the alpha and the scale should land on their end values.
    void ExpectAtRest() const {
        EXPECT_FLOAT_EQ(Backdrop->Alpha(), BackdropAlpha);
        EXPECT_NEAR(PanelPosition().y, PanelAtRest.y, 1e-3f);
        EXPECT_FLOAT_EQ(ButtonScale(), 1.0f);
    }

    Application App{std::make_unique<HeadlessPlatform>()};
    Image* Backdrop = nullptr;
    Image* Panel = nullptr;
    Image* TitlePicture = nullptr;
    Text* TitleLabel = nullptr;
    Image* ButtonPicture = nullptr;
    Text* ButtonLabel = nullptr;
    Button* Tap = nullptr;
    WinscreenUI* Screen = nullptr;
    int Closed = 0;
    // Starts as true, so the check for false fails both when the callback never runs and when it
    // runs before the screen is hidden.
    bool ShownWhenCalled = true;
};

}  // namespace

TEST(WinscreenUI, VictoryAndDefeatShowTheirOwnContentWithTheSameAnimation) {
    struct Case {
        bool Won;
        Sprite TitlePicture;
        const char* Title;
        const char* Button;
        Sprite ButtonPicture;
    };
    const Case cases[] = {
        {true, Sprite::Circle(), "VICTORY", "NEXT LEVEL", Sprite::RoundedRect(30.0f)},
        {false, Sprite::RoundedRect(8.0f), "DEFEAT", "TRY AGAIN", Sprite::Solid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        WinscreenWorld world;
        world.Show(c.Won);
        EXPECT_TRUE(world.Shown());
        EXPECT_EQ(world.TitlePicture->GetSprite(), c.TitlePicture);
        EXPECT_EQ(world.TitleLabel->String(), c.Title);
        EXPECT_EQ(world.ButtonLabel->String(), c.Button);
        EXPECT_EQ(world.ButtonPicture->GetSprite(), c.ButtonPicture);
        // Everything starts together from its start value.
        EXPECT_FLOAT_EQ(world.Backdrop->Alpha(), 0.0f);
        EXPECT_NEAR(world.PanelPosition().y, OffScreen.y, 1e-3f);
        EXPECT_FLOAT_EQ(world.ButtonScale(), 0.0f);
        // The pieces run side by side, so the whole lasts as long as the longest: max(0.3, 0.6,
        // 0.4) = 0.6, not the sum of 1.3.
        EXPECT_FLOAT_EQ(world.Screen->Animation().Duration(), 0.6f);
        world.Frames(19);  // 0.317 s: the backdrop is done, the others still run
        EXPECT_FLOAT_EQ(world.Backdrop->Alpha(), BackdropAlpha);
        // At 0.317 s the button is still short of its 0.4 s.
        EXPECT_LT(world.ButtonScale(), 1.0f);
        world.Frames(18);  // 0.617 s
        world.ExpectAtRest();
        EXPECT_FALSE(world.Screen->Animation().IsActive());
        EXPECT_EQ(world.Closed, 0);  // only the player closes it
        EXPECT_TRUE(world.Shown());
    }
}

TEST(WinscreenUI, AClickDuringTheAnimationJumpsToTheEndHidesAndThenCallsBackOnce) {
    WinscreenWorld world;
    world.Show(true);
    // Five frames are 0.083 s, so all three pieces are still under way when the click comes.
    world.Frames(5);
    ASSERT_TRUE(world.Screen->Animation().IsActive());
    world.Tap->Click();
    EXPECT_EQ(world.Closed, 1);
    EXPECT_FALSE(world.ShownWhenCalled);  // hidden before the callback runs
    EXPECT_FALSE(world.Shown());
    world.ExpectAtRest();
    EXPECT_FALSE(world.Screen->Animation().IsActive());
    // A full second more, longer than the whole animation: a leftover piece would have moved a
    // widget away from rest, or called back again, by now.
    world.Frames(60);
    EXPECT_EQ(world.Closed, 1);
    world.ExpectAtRest();
}

TEST(WinscreenUI, ShownAgainItFadesAndMovesInAgainFromTheStart) {
    WinscreenWorld world;
    world.Show(true);
    // Clicked before a single frame has run, so the second Show follows an animation that was
    // forced to its end. The rest values have to survive that, or the second entrance would run
    // towards wrong targets.
    world.Tap->Click();
    world.Show(false);
    EXPECT_EQ(world.TitleLabel->String(), "DEFEAT");
    EXPECT_FLOAT_EQ(world.Backdrop->Alpha(), 0.0f);
    EXPECT_NEAR(world.PanelPosition().y, OffScreen.y, 1e-3f);
    EXPECT_FLOAT_EQ(world.ButtonScale(), 0.0f);
    world.Frames(40);
    world.ExpectAtRest();
    world.Tap->Click();
    // If Show subscribed anew each time, this click would call back twice and the count would be
    // 3.
    EXPECT_EQ(world.Closed, 2);  // the same subscription, the latest callback
}

TEST(WinscreenUI, EmptyContentsLeaveTheWidgetsAsAuthored) {
    WinscreenWorld world({}, false);
    world.Show(false);
    EXPECT_EQ(world.TitleLabel->String(), "authored");
    // The fixture sets no sprite on this picture, so Solid is the image's own default; a defeat
    // content would have made it a rounded rectangle.
    EXPECT_EQ(world.TitlePicture->GetSprite(), Sprite::Solid());
    world.Frames(40);
    world.ExpectAtRest();
}

TEST(WinscreenUI, TheAnimationLastsAsLongAsItsLongestPiece) {
    // The 0.9 s stands in a different place in each row, so a total taken from one fixed piece
    // would fail two of the three.
    const Durations cases[] = {{0.9f, 0.2f, 0.3f}, {0.2f, 0.9f, 0.3f}, {0.2f, 0.3f, 0.9f}};
    for (const Durations& durations : cases) {
        WinscreenWorld world(durations);
        world.Show(true);
        EXPECT_FLOAT_EQ(world.Screen->Animation().Duration(), 0.9f);
        // The end is due at frame 54; 53 and 55 frames stay one frame clear of it on either side.
        world.Frames(53);  // 0.883 s
        EXPECT_TRUE(world.Screen->Animation().IsActive());
        world.Frames(2);
        EXPECT_FALSE(world.Screen->Animation().IsActive());
        world.ExpectAtRest();
    }
}
