#include <gtest/gtest.h>

#include <string>

#include "economy/UnitsPowerBalanceUI.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BalanceWorld.h"

using namespace Volley;
using EconomyTest::BalanceWorld;

namespace {

constexpr float Duration = 0.5f;

// A bar on a canvas, injected with the balance world's service.
struct BarWorld : BalanceWorld {
    BarWorld() {
        Services.BindInstance<UnitsBalanceService>(Balance);
        auto& canvas = App.GetScene().CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& bar = App.GetScene().CreateGameObject("Bar", &canvas.GetTransform());
        auto& scene = App.GetScene();
        Fill = &scene.CreateGameObject("Fill", &bar.GetTransform()).AddComponent<Engine::Image>();
        PlayerText = &scene.CreateGameObject("Player", &bar.GetTransform()).AddComponent<Engine::Text>();
        EnemyText = &scene.CreateGameObject("Enemy", &bar.GetTransform()).AddComponent<Engine::Text>();
        PlayerText->SetString("authored");
        Fill->SetFillAmount(0.5f);
        Bar = &bar.AddComponent<UnitsPowerBalanceUI>();
        Bar->Setup(*Fill, Duration, *PlayerText, *EnemyText);
    }

    // Real seconds, whatever the time scale.
    void RunReal(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += UnitsTest::Frame) {
            App.RunFrame();
        }
    }

    Engine::Image* Fill = nullptr;
    Engine::Text* PlayerText = nullptr;
    Engine::Text* EnemyText = nullptr;
    UnitsPowerBalanceUI* Bar = nullptr;
};

}  // namespace

TEST(UnitsPowerBalanceUI, PercentagesRoundHalfToEvenAndAlwaysAddUpToAHundred) {
    struct Case {
        float Factor;
        const char* Player;
        const char* Enemy;
    };
    const Case cases[] = {
        {0.25f, "25%", "75%"}, {0.125f, "12%", "88%"}, {0.375f, "38%", "62%"}, {0.625f, "62%", "38%"},
        {0.0f, "0%", "100%"},  {1.0f, "100%", "0%"},   {0.333f, "33%", "67%"},
    };
    for (const Case& c : cases) {
        BarWorld world;
        world.Bar->Inject(world.Services);
        world.Balance.PlayerToEnemyFactor.SetValue(c.Factor);
        world.RunReal(Duration + UnitsTest::Frame);
        SCOPED_TRACE(testing::Message() << "factor " << c.Factor);
        EXPECT_FLOAT_EQ(world.Fill->FillAmount(), c.Factor);
        EXPECT_EQ(world.PlayerText->String(), c.Player);
        EXPECT_EQ(world.EnemyText->String(), c.Enemy);
    }
}

TEST(UnitsPowerBalanceUI, FollowsTheFactorFromItsCurrentValueInRealTime) {
    BarWorld world;
    world.Balance.PlayerToEnemyFactor.SetValue(0.75f);
    world.Bar->Inject(world.Services);
    // The texts keep their authored value until the first number update.
    EXPECT_EQ(world.PlayerText->String(), "authored");
    world.App.RunFrame();
    // InCubic from the bar's 0.5: barely moved after one frame, counted from where the bar stood.
    EXPECT_GT(world.Fill->FillAmount(), 0.5f);
    EXPECT_LT(world.Fill->FillAmount(), 0.51f);
    EXPECT_EQ(world.PlayerText->String(), "50%");

    // Slow motion: the next animation still ends after its duration in real seconds.
    world.App.GetTime().SetTimeScale(0.1f);
    world.RunReal(Duration);
    world.Balance.PlayerToEnemyFactor.SetValue(0.2f);
    world.RunReal(Duration - 0.1f);
    EXPECT_NE(world.PlayerText->String(), "20%");
    world.RunReal(0.1f + UnitsTest::Frame);
    EXPECT_FLOAT_EQ(world.Fill->FillAmount(), 0.2f);
    EXPECT_EQ(world.PlayerText->String(), "20%");
    EXPECT_EQ(world.EnemyText->String(), "80%");
}

TEST(UnitsPowerBalanceUI, OverlappingUpdatesEndOnTheLatestValue) {
    BarWorld world;
    world.Bar->Inject(world.Services);
    world.RunReal(0.2f);
    world.Balance.PlayerToEnemyFactor.SetValue(0.9f);
    world.RunReal(0.2f);
    world.Balance.PlayerToEnemyFactor.SetValue(0.4f);
    // The first two animations end first; the last one leaves its values.
    world.RunReal(Duration + UnitsTest::Frame);
    EXPECT_FLOAT_EQ(world.Fill->FillAmount(), 0.4f);
    EXPECT_EQ(world.PlayerText->String(), "40%");
    EXPECT_EQ(world.EnemyText->String(), "60%");
}

TEST(UnitsPowerBalanceUI, ABarDestroyedMidAnimationStopsItsTweens) {
    BarWorld world;
    world.Bar->Inject(world.Services);
    world.Balance.PlayerToEnemyFactor.SetValue(0.6f);
    world.App.RunFrame();
    ASSERT_EQ(world.App.Tweens().Count(),
              4u);  // the first value and this one, bar and numbers each
    world.App.GetScene().Destroy(world.Bar->GetGameObject());
    world.App.RunFrame();
    world.App.RunFrame();
    EXPECT_EQ(world.App.Tweens().Count(), 0u);  // none left to touch the destroyed bar
}

TEST(UnitsPowerBalanceUI, ALevelsFirstFactorShowsAtOnceAndTheOldAnimationStopsWriting) {
    BarWorld world;
    world.Bar->Inject(world.Services);
    world.RunReal(Duration + UnitsTest::Frame);
    // The level before ends with an animation under way to a share it won.
    world.Balance.PlayerToEnemyFactor.SetValue(1.0f);
    world.App.RunFrame();
    world.BalanceWorld::Fill(world.Enemy, {30});
    world.BalanceWorld::Fill(world.Player, {10});
    world.Balance.StartObserve();  // the next level's turn begins
    EXPECT_FLOAT_EQ(world.Fill->FillAmount(), 0.25f);
    EXPECT_EQ(world.PlayerText->String(), "25%");
    EXPECT_EQ(world.EnemyText->String(), "75%");
    for (int frame = 0; frame < 40; ++frame) {
        world.App.RunFrame();
        ASSERT_FLOAT_EQ(world.Fill->FillAmount(), 0.25f) << "frame " << frame;
        ASSERT_EQ(world.PlayerText->String(), "25%") << "frame " << frame;
    }
    // Later changes of the same level still animate.
    world.Balance.PlayerToEnemyFactor.SetValue(0.5f);
    world.App.RunFrame();
    EXPECT_LT(world.Fill->FillAmount(), 0.26f);
    world.RunReal(Duration);
    EXPECT_FLOAT_EQ(world.Fill->FillAmount(), 0.5f);
    EXPECT_EQ(world.PlayerText->String(), "50%");
}
