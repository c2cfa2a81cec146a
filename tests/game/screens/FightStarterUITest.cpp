/*
 * Checks a small panel with two buttons: which stream a click on either button reaches, and how
 * hiding the panel cuts clicks off. A fixture builds the scene by hand, parents both buttons to
 * the panel and hands them over before a test subscribes. The tests then call Click directly and
 * run no frames, so a handler has to be called within the click itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "screens/FightStarterUI.h"

using namespace Engine;
using namespace Volley;

namespace {

struct StarterWorld {
    StarterWorld() {
        Scene& scene = App.GetScene();
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& starter = scene.CreateGameObject("FightStarter", &canvas.GetTransform());
        // Both buttons are children of the starter, so switching that one object off or on changes
        // ActiveInHierarchy for the pair.
        Fight = &scene.CreateGameObject("Fight", &starter.GetTransform()).AddComponent<Button>();
        Fire = &scene.CreateGameObject("Fire", &starter.GetTransform()).AddComponent<Button>();
        Starter = &starter.AddComponent<FightStarterUI>();
        Starter->SetButtons(*Fight, *Fire);
    }
    // The body runs before the members are destroyed, so App still exists here; the raw pointers
    // below dangle once the scene is cleared.
    ~StarterWorld() { App.GetScene().Clear(); }

    Application App{std::make_unique<HeadlessPlatform>()};
    Button* Fight = nullptr;
    Button* Fire = nullptr;
    FightStarterUI* Starter = nullptr;
};

}  // namespace

TEST(FightStarterUI, EachButtonHasOneStreamThatEveryReadShares) {
    StarterWorld world;
    EXPECT_EQ(&world.Starter->OnFight(), &world.Starter->OnFight());
    EXPECT_EQ(&world.Starter->OnFire(), &world.Starter->OnFire());
    EXPECT_NE(&world.Starter->OnFight(), &world.Starter->OnFire());

    int fights = 0;
    int fires = 0;
    auto a = world.Starter->OnFight().Subscribe([&](const Unit&) { ++fights; });
    auto b = world.Starter->OnFight().Subscribe([&](const Unit&) { ++fights; });
    auto c = world.Starter->OnFire().Subscribe([&](const Unit&) { ++fires; });
    world.Fight->Click();
    EXPECT_EQ(fights, 2);  // two handlers, one click
    EXPECT_EQ(fires, 0);
    world.Fire->Click();
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(fights, 2);
}

TEST(FightStarterUI, HideAndShowSwitchBothButtons) {
    StarterWorld world;
    int fights = 0;
    auto s = world.Starter->OnFight().Subscribe([&](const Unit&) { ++fights; });
    world.Starter->Hide();
    EXPECT_FALSE(world.Fight->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(world.Fire->GetGameObject().ActiveInHierarchy());
    world.Fight->Click();  // a hidden button takes no taps
    EXPECT_EQ(fights, 0);
    world.Starter->Show();
    EXPECT_TRUE(world.Fight->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(world.Fire->GetGameObject().ActiveInHierarchy());
    // The subscription made before Hide still delivers, and a count of 1 shows that the hidden
    // click was dropped, not queued.
    world.Fight->Click();
    EXPECT_EQ(fights, 1);
}
