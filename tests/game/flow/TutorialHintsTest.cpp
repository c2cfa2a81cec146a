// The first minute of a fresh game on the shipped content: the three hints
// come in turn, each goes once done, and what was learnt is remembered.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/TutorialHintsUI.h"
#include "game/levels/ShippedLevelWorld.h"
#include "screens/FightStarterUI.h"
#include "strike/MissileService.h"

using namespace Volley;

namespace {

struct HintsWorld : LevelsTest::ShippedLevelWorld {
    // The level index goes to the base world; 0, the default, is the first level, where the hints
    // appear.
    explicit HintsWorld(int levelIndex = 0) : ShippedLevelWorld(levelIndex) {
        static_cast<Engine::HeadlessPlatform&>(application.Platform()).SetScript(&script);
    }
    // Kept out of the constructor so that a test can store a tutorial step first.
    void Start() {
        game->Start();
        Run(1.5f);  // the camera glides to the start view and the buttons come up
    }
    // A missing object counts as a failure, not as a hidden hint, so a renamed hint cannot pass
    // for one that was put away. A hint under an inactive parent is not shown either.
    bool Shown(const std::string& hint) {
        Engine::GameObject* object = application.GetScene().Find("MainCanvas/SafeArea/Hints/" + hint);
        EXPECT_NE(object, nullptr) << hint;
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Joins the visible hints in a fixed order, so "Fire" also proves that the other two are
    // hidden; two at once would read "Fire Steer", and none gives an empty string.
    std::string ShownHints() {
        std::string shown;
        for (const char* hint : {"Fire", "Steer", "Fight"}) {
            shown += Shown(hint) ? std::string(shown.empty() ? "" : " ") + hint : "";
        }
        return shown;
    }
    // Goes through scripted input at the button's current place on screen, not through Click, so
    // the button has to be up and reachable. The short run lets the tap be handled before the
    // caller checks anything.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        script.Tap(Engine::RectTransform::Require(button->GetGameObject()).ScreenRect().Center());
        Run(0.1f);
    }
    FightStarterUI& Buttons() { return game->FightStarter(); }
    bool Flying() { return game->GetContainer().Resolve<MissileService>().IsActive(); }

    Engine::ScriptedInputSource script;
};

}  // namespace

TEST(TutorialHints, TeachFireSteerAndFightInTurnAndAreRememberedOnceLearnt) {
    HintsWorld world;
    world.Start();
    EXPECT_EQ(world.ShownHints(), "Fire");

    world.Tap(world.Buttons().FireButton());
    ASSERT_TRUE(world.Flying());
    EXPECT_EQ(world.ShownHints(), "Steer");
    // The stored step counts finished lessons: 1 after firing, 2 after steering, 3 after the fight
    // button.
    EXPECT_EQ(world.preferences.GetInt("TUTORIALSTEP", -1), 1);

    // A drag that steers the missile down into the battlefield ends the lesson.
    world.script.Press({360.0f, 700.0f}).MoveTo({360.0f, 400.0f}, 20);
    world.Run(0.5f);
    EXPECT_EQ(world.ShownHints(), "");
    EXPECT_EQ(world.preferences.GetInt("TUTORIALSTEP", -1), 2);
    world.script.Release();
    ASSERT_TRUE(world.RunUntil([&] { return world.Buttons().GetGameObject().ActiveInHierarchy(); }, 20.0f))
        << "the missile never came down";
    // The buttons are back, and a few more frames let the hints follow them.
    world.Run(0.05f);
    EXPECT_EQ(world.ShownHints(), "Fight");

    world.Tap(world.Buttons().FightButton());
    EXPECT_EQ(world.ShownHints(), "");
    EXPECT_EQ(world.preferences.GetInt("TUTORIALSTEP", -1), 3);
}

TEST(TutorialHints, AStrikeWithoutADragStillEndsTheSteeringLesson) {
    HintsWorld world;
    world.preferences.SetInt("TUTORIALSTEP", 1);
    world.Start();
    // Firing is already learnt and nothing is in the air yet, so neither lesson shows until the
    // launch below.
    EXPECT_EQ(world.ShownHints(), "");
    world.Tap(world.Buttons().FireButton());
    EXPECT_EQ(world.ShownHints(), "Steer");
    // Untouched, the missile flies on until it meets something or leaves the battlefield.
    ASSERT_TRUE(world.RunUntil([&] { return !world.Flying(); }, 30.0f));
    world.Run(0.05f);
    EXPECT_EQ(world.preferences.GetInt("TUTORIALSTEP", -1), 2);
}

TEST(TutorialHints, APlayerPastTheFirstLevelOrDoneWithThemSeesNone) {
    // Here -1 means that no step is stored: that run starts at level 4 with the key absent. The
    // run with 3 starts at level 0 with every lesson done.
    for (int step : {-1, 3}) {
        HintsWorld world(step < 0 ? 4 : 0);
        if (step >= 0) {
            world.preferences.SetInt("TUTORIALSTEP", step);
        }
        world.Start();
        EXPECT_EQ(world.ShownHints(), "") << step;
        // Fires as well, because the launch is the moment when the steering hint would otherwise
        // come up.
        world.Tap(world.Buttons().FireButton());
        EXPECT_EQ(world.ShownHints(), "") << step;
    }
}
