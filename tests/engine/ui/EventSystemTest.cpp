/*
 * Feeds scripted pointer events, frame by frame, to an event system and checks which buttons click
 * and when a pointer counts as being over the UI. An event is resolved by a raycast that finds the
 * topmost graphic, from which the button is looked up among its parents; a click needs a Down and
 * an Up of the same pointer on the same button. ButtonScreen supplies the scene, the event system,
 * two buttons and their click counters, and most tests build a new one so that no press carries
 * over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Two 200 x 100 buttons on a 720 x 1280 screen: Fight centred at (200, 300),
// Fire at (520, 300), each with a label; a decoration image at the top that
// takes no pointers.
struct ButtonScreen {
    static constexpr Vector2 OnFight{200, 300};
    static constexpr Vector2 OnFire{520, 300};
    static constexpr Vector2 Empty{360, 800};
    static constexpr Vector2 OnDecoration{360, 1200};

    Scene scene;
    EventSystem events{&scene};
    Canvas& canvas = AddCanvas(scene);
    Button& fight = AddButton("Fight", OnFight);
    Button& fire = AddButton("Fire", OnFire);
    // Stretched across the full width and hung from the top edge, 160 units high, it covers y from
    // 1120 to 1280 and so contains OnDecoration.
    Image& decoration =
        AddElement<Image>(scene, canvas, "Decoration", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 160}, {0, 0}});
    int fightClicks = 0;
    int fireClicks = 0;
    Subscription fightSubscription = fight.OnClick().Subscribe([this](const Unit&) { ++fightClicks; });
    Subscription fireSubscription = fire.OnClick().Subscribe([this](const Unit&) { ++fireClicks; });

    // An image has to be told not to take pointers; without this call OnDecoration would count as
    // being over the UI.
    ButtonScreen() { decoration.SetRaycastTarget(false); }

    // Builds the button in two layers: an image on the button's own object and a text child drawn
    // over it. A pointer may therefore hit the label first, and the click has to find its way up
    // to the Button.
    Button& AddButton(const std::string& name, Vector2 centre) {
        auto& object = AddElement(scene, canvas, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, centre});
        object.AddComponent<Image>();
        AddElement<Text>(scene, *object.GetComponent<RectTransform>(), "Label").SetString(name);
        return object.AddComponent<Button>();
    }
};

}  // namespace

TEST(EventSystem, ADownAndUpOnAButtonClicksOnceInTheFrameOfTheUp) {
    ButtonScreen screen;
    Frame(screen.events, {Down(ButtonScreen::OnFight)});
    EXPECT_EQ(screen.fightClicks, 0);
    EXPECT_TRUE(screen.fight.IsPressed());
    // A shift of (30, 20) stays inside the button's half size of 100 x 50, so the finger may
    // wander without losing the click.
    Frame(screen.events, {Move(ButtonScreen::OnFight + Vector2{30, 20})});
    Frame(screen.events, {Up(ButtonScreen::OnFight + Vector2{30, 20})});
    EXPECT_EQ(screen.fightClicks, 1);
    EXPECT_FALSE(screen.fight.IsPressed());
    Frame(screen.events);
    // The frame before let the pointer be forgotten, so this Up has no press to pair with and the
    // count must stay at 1.
    Frame(screen.events, {Up(ButtonScreen::OnFight)});  // an Up with no Down
    EXPECT_EQ(screen.fightClicks, 1);
    EXPECT_EQ(screen.fireClicks, 0);

    // A tap within one frame, and the label (a child graphic) routes to its
    // button.
    Frame(screen.events, {Down(ButtonScreen::OnFire, 3), Up(ButtonScreen::OnFire, 3)});
    EXPECT_EQ(screen.fireClicks, 1);
}

// Two games in one process: each event system clicks the buttons of its own
// scene, though the other scene's canvas, made later, lies on top.
TEST(EventSystem, AnEventSystemServesOnlyTheCanvasesOfItsOwnScene) {
    ButtonScreen first;
    ButtonScreen second;
    Frame(first.events, {Down(ButtonScreen::OnFight), Up(ButtonScreen::OnFight)});
    EXPECT_EQ(first.fightClicks, 1);
    EXPECT_EQ(second.fightClicks, 0);
    Frame(second.events, {Down(ButtonScreen::OnFire), Up(ButtonScreen::OnFire)});
    EXPECT_EQ(second.fireClicks, 1);
    EXPECT_EQ(first.fireClicks, 0);
    // Passing the scene limits the raycast to its canvases; the second screen has a button at the
    // very same point.
    EXPECT_EQ(&EventSystem::Raycast(ButtonScreen::OnFight, &first.scene)->GetScene(), &first.scene);
}

// The button that took the Down remains the candidate for the click until the Up, while its
// pressed look follows the pointer. Sliding onto another button does not press that one.
TEST(EventSystem, ADownOnOneButtonAndAnUpOnAnotherClicksNeither) {
    ButtonScreen screen;
    Frame(screen.events, {Down(ButtonScreen::OnFight)});
    Frame(screen.events, {Move(ButtonScreen::OnFire)});
    EXPECT_FALSE(screen.fight.IsPressed());  // slid off: no longer looks pressed
    EXPECT_FALSE(screen.fire.IsPressed());
    Frame(screen.events, {Up(ButtonScreen::OnFire)});
    // Down on empty screen, up on a button.
    Frame(screen.events, {Down(ButtonScreen::Empty)});
    Frame(screen.events, {Up(ButtonScreen::OnFire)});
    EXPECT_EQ(screen.fightClicks, 0);
    EXPECT_EQ(screen.fireClicks, 0);

    // Sliding off and back on before lifting still clicks.
    Frame(screen.events, {Down(ButtonScreen::OnFight)});
    // Leaving the button suspends the press without cancelling it, so coming back restores both
    // the pressed look and the click.
    Frame(screen.events, {Move(ButtonScreen::Empty)});
    Frame(screen.events, {Move(ButtonScreen::OnFight)});
    EXPECT_TRUE(screen.fight.IsPressed());
    Frame(screen.events, {Up(ButtonScreen::OnFight)});
    EXPECT_EQ(screen.fightClicks, 1);
}

// Separates two ways of blocking a button. One that is merely unusable still stops the pointer, so
// the game behind it gets no touch; one that is hidden, or whose group lets pointers through, is
// passed over by the raycast as well.
TEST(EventSystem, ButtonsThatCannotBeUsedGetNoClicks) {
    struct Case {
        const char* Name;
        std::function<void(ButtonScreen&)> Block;
        bool StillOverUI;
    };
    auto groupOnFight = [](ButtonScreen& s) -> CanvasGroup& {
        return s.fight.GetGameObject().AddComponent<CanvasGroup>();
    };
    const Case cases[] = {
        {"not interactable", [](ButtonScreen& s) { s.fight.SetInteractable(false); }, true},
        {"button disabled", [](ButtonScreen& s) { s.fight.SetEnabled(false); }, true},
        {"group not interactable",
         [](ButtonScreen& s) { s.canvas.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false); },
         true},
        {"group lets pointers through", [&](ButtonScreen& s) { groupOnFight(s).SetBlocksRaycasts(false); },
         false},
        {"group faded out", [&](ButtonScreen& s) { groupOnFight(s).SetAlpha(0.0f); }, false},
        {"object inactive", [](ButtonScreen& s) { s.fight.GetGameObject().SetActive(false); }, false},
        {"canvas disabled", [](ButtonScreen& s) { s.canvas.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new screen per case, because Block changes it for good.
        ButtonScreen screen;
        c.Block(screen);
        Frame(screen.events, {Down(ButtonScreen::OnFight)});
        EXPECT_EQ(screen.events.IsPointerOverUI(0), c.StillOverUI);
        Frame(screen.events, {Up(ButtonScreen::OnFight)});
        EXPECT_EQ(screen.fightClicks, 0);
    }

    // Made unusable between the Down and the Up.
    ButtonScreen screen;
    Frame(screen.events, {Down(ButtonScreen::OnFight)});
    // Being usable at the Down is not enough; the state is checked again at the Up.
    screen.fight.SetInteractable(false);
    Frame(screen.events, {Up(ButtonScreen::OnFight)});
    EXPECT_EQ(screen.fightClicks, 0);
}

TEST(EventSystem, PointerOverUIIsTrueOnlyOverRaycastTargets) {
    ButtonScreen screen;
    struct Case {
        const char* Name;
        Vector2 Position;
        bool Over;
    };
    // The second and third cases pin down the border: the right edge lies at x = 200 + 100 = 300,
    // where a point on the corner (300, 350) still counts and x = 300.5 does not.
    const Case cases[] = {
        {"button image", ButtonScreen::OnFight, true},
        {"button edge", ButtonScreen::OnFight + Vector2{100, 50}, true},
        {"just outside", ButtonScreen::OnFight + Vector2{100.5f, 0}, false},
        {"empty screen", ButtonScreen::Empty, false},
        {"image that takes no pointers", ButtonScreen::OnDecoration, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Frame(screen.events, {Down(c.Position, 7)});
        EXPECT_EQ(screen.events.IsPointerOverUI(7), c.Over);
        // Without an argument the question covers the known pointers together; with one finger
        // down both forms must agree.
        EXPECT_EQ(screen.events.IsPointerOverUI(), c.Over);
        EXPECT_FALSE(screen.events.IsPointerOverUI(8));  // no such pointer
        Frame(screen.events, {Up(c.Position, 7)});
        // Game code that reacts to the Up can still ask whether the touch was on the UI; the entry
        // goes in the following frame.
        EXPECT_EQ(screen.events.IsPointerOverUI(7), c.Over);  // still known in the frame of its Up
        Frame(screen.events);
        EXPECT_FALSE(screen.events.IsPointerOverUI(7));  // forgotten afterwards
    }

    // A held finger is re-tested every frame against the UI as it is now.
    Frame(screen.events, {Down(ButtonScreen::OnDecoration, 1)});
    EXPECT_FALSE(screen.events.IsPointerOverUI(1));
    screen.decoration.SetRaycastTarget(true);
    // No event is sent here, so the new answer comes from the held pointer being tested again and
    // not from a move.
    Frame(screen.events);
    EXPECT_TRUE(screen.events.IsPointerOverUI(1));
}

TEST(EventSystem, HigherCanvasesTakePointersFirst) {
    ButtonScreen screen;
    Canvas& overlay = AddCanvas(screen.scene, Portrait720, "Overlay");
    overlay.SetSortOrder(10);
    // Anchored to all four corners with no extra size, the cover fills its canvas and lies over
    // both buttons.
    auto& cover =
        AddElement<Image>(screen.scene, overlay, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_EQ(EventSystem::Raycast(ButtonScreen::OnFight), &cover);
    Frame(screen.events, {Down(ButtonScreen::OnFight), Up(ButtonScreen::OnFight)});
    // The cover has no button, yet it uses up the pointer; the tap does not fall through to the
    // canvas below.
    EXPECT_EQ(screen.fightClicks, 0);

    overlay.SetSortOrder(-10);  // now below the main canvas
    Graphic* hit = EventSystem::Raycast(ButtonScreen::OnFight);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetComponent<Text>(), hit);  // the label, drawn over its button's image
    EXPECT_EQ(hit->GetGameObject().GetComponentInParent<Button>(), &screen.fight);
    Frame(screen.events, {Down(ButtonScreen::OnFight), Up(ButtonScreen::OnFight)});
    EXPECT_EQ(screen.fightClicks, 1);
}

// Removes the pressed button between frames, then hides the canvas from within a click handler,
// the two moments at which a stored press could refer to something that is gone.
TEST(EventSystem, ButtonsDestroyedOrHiddenMidTapAreSafe) {
    ButtonScreen screen;
    Frame(screen.events, {Down(ButtonScreen::OnFight)});
    screen.scene.Destroy(screen.fight.GetGameObject());
    // From here on the fight reference must not be used; just the counter, which belongs to the
    // screen, is read afterwards.
    screen.scene.ProcessDestroyed();
    Frame(screen.events, {Up(ButtonScreen::OnFight)});
    EXPECT_EQ(screen.fightClicks, 0);

    // A click handler that hides the whole canvas, as screens do.
    auto hide =
        screen.fire.OnClick().Subscribe([&](const Unit&) { screen.canvas.GetGameObject().SetActive(false); });
    // Events in one frame are handled in order, so the first Up hides the canvas before the second
    // Down arrives. That Down must find nothing to hit, and no button may be left pressed.
    Frame(screen.events,
          {Down(ButtonScreen::OnFire), Up(ButtonScreen::OnFire), Down(ButtonScreen::OnFire, 1)});
    EXPECT_EQ(screen.fireClicks, 1);
    EXPECT_FALSE(screen.events.IsPointerOverUI(1));
    EXPECT_FALSE(screen.fire.IsPressed());
}
