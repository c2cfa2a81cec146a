#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitsBalanceService.h"
#include "economy/UnitsPowerBalanceUI.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "explosions/ExplosionData.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionService.h"
#include "explosions/ExplosionVFX.h"
#include "flow/AnalyticService.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/GameStateMachine.h"
#include "framework/input/InputService.h"
#include "game/strike/StrikeDriver.h"
#include "levels/LevelPoints.h"
#include "levels/LevelUnits.h"
#include "progress/GameStorage.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "screens/FightStarterUI.h"
#include "screens/WinscreenUI.h"
#include "strike/CameraService.h"
#include "strike/MissileService.h"
#include "strike/SlowDownEffector.h"
#include "strike/TimeShifter.h"

using namespace Engine;
using namespace Volley;

namespace {

// The whole game scene on a headless application with in-memory storage.
struct GameWorld {
    explicit GameWorld(uint64_t seed) { Random::Shared().Seed(seed); }
    ~GameWorld() {
        game.reset();
        application.GetScene().Clear();
    }
    GameWorld(const GameWorld&) = delete;

    Application application{std::make_unique<HeadlessPlatform>()};
    PreferenceStore preferences;
    MemoryAnalytics analytics{[this] { return application.GetTime().UnscaledTime(); }};
    bool provided = (application.Context().Provide(preferences, analytics), true);
    // The shipped content.
    ComponentRegistry components;
    AssetRegistry assets;
    bool registered = (RegisterGameContent(components, assets), true);  // before the database reads files
    AssetDatabase content{VOLLEY_CONTENT_DIR, components, assets};
    std::unique_ptr<GameScene> game = std::make_unique<GameScene>(application.GetScene(), content);

    Container& Services() { return game->GetContainer(); }
    // Taps the win screen's button, as the player closes it; false when the screen is not up.
    bool CloseWinscreen() {
        auto* button = Services().Resolve<WinscreenUI>().GetGameObject().GetComponentInChildren<Button>();
        if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) {
            return false;
        }
        button->Click();
        return true;
    }
    Level* CurrentLevel() { return Services().Resolve<LevelBuilder>().CurrentLevel(); }
    GameStateMachine::State FlowState() {
        return Services().Resolve<GameStateMachine>().StateMachine()->CurrentKey();
    }

    // Plays the level to a decision through the Fight button: the losing
    // side is wiped out first, so the fight's outcome does not hang on the
    // level's balance. Stops in the result state.
    void DecideByFight(bool playerWins) {
        auto& strike = Services().Resolve<MovementControll>();
        ASSERT_EQ(strike.CurrentState(), MovementControll::State::CheckTries);
        StrikeTest::KillAll(playerWins ? CurrentLevel()->EnemyLevelUnits()
                                       : CurrentLevel()->PlayerLevelUnits());
        application.RunFrame();  // the balance sees the deaths at the end of the frame
        StrikeTest::Click(strike, "Fight");
        ASSERT_EQ(strike.CurrentState(), MovementControll::State::PrepareFight);
        // Armies at their points within 5 real seconds, the end at most 5 game seconds later.
        ASSERT_TRUE(StrikeTest::RunUntil(
            application, [this] { return FlowState() == GameStateMachine::State::Result; }, 700));
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> log;
        for (const auto& e : analytics.Events()) {
            if (e.EventKind == AnalyticsEvent::Kind::Progression) {
                log.push_back(std::string(ToString(e.Status)) + " " + e.Name);
            }
        }
        return log;
    }
};

}  // namespace

TEST(GameFlow, StartUpRunsInitToGameInsideOneCallAtTheStoredIndex) {
    GameWorld world(1);
    world.preferences.SetInt("LEVELINDEX", 2);
    world.game->Start();
    auto* machine = world.Services().Resolve<GameStateMachine>().StateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->CurrentKey(), GameStateMachine::State::Game);
    EXPECT_EQ(world.Log(), (std::vector<std::string>{"Start Level 2"}));
    ASSERT_NE(world.CurrentLevel(), nullptr);
    EXPECT_TRUE(world.CurrentLevel()->EnemyLevelUnits().GetAliveUnits().Any());
}

TEST(GameFlow, WinningWritesTheNextIndexBeforeTheNextLevelIsBuilt) {
    GameWorld world(1);
    world.game->Start();
    Level* first = world.CurrentLevel();
    world.DecideByFight(true);
    EXPECT_EQ(world.Log(), (std::vector<std::string>{"Start Level 0", "Complete Level 0"}));
    EXPECT_FALSE(world.preferences.HasKey("LEVELINDEX"));
    EXPECT_EQ(world.Services().Resolve<GameStateMachine>().StateMachine()->CurrentKey(),
              GameStateMachine::State::Result);
    ASSERT_TRUE(world.CloseWinscreen());
    EXPECT_EQ(world.preferences.GetInt("LEVELINDEX", -1), 1);
    EXPECT_EQ(world.Log().back(), "Start Level 1");
    EXPECT_NE(world.CurrentLevel(), first);
    world.application.RunFrame();
    // The old level went at the end of that frame: one level under the builder.
    EXPECT_EQ(world.Services().Resolve<LevelBuilder>().GetTransform().ChildCount(), 1u);
}

TEST(GameFlow, ABlastsSmokeAndScorchLeaveWithTheirLevel) {
    // A lingering smoke column must not stand on the next battlefield.
    GameWorld world(1);
    world.game->Start();
    ExplosionData blast;
    blast.Point = Engine::Vector3(0.0f, 0.5f, 0.0f);
    blast.Radius = 3.0f;
    world.Services().Resolve<ExplosionPresenterService>().PlayExplosion(blast);
    Engine::Ref<ExplosionVFX> effect =
        world.CurrentLevel()->GetGameObject().GetComponentInChildren<ExplosionVFX>(true);
    ASSERT_TRUE(effect) << "the effect is not part of the level";
    world.DecideByFight(true);
    ASSERT_TRUE(world.CloseWinscreen());
    world.application.RunFrame();
    EXPECT_FALSE(effect) << "the old level's effect is still in the scene";
}

TEST(GameFlow, LosingRebuildsTheSameLevelAndReportsANewStart) {
    GameWorld world(1);
    world.game->Start();
    world.DecideByFight(false);
    ASSERT_TRUE(world.CloseWinscreen());
    EXPECT_EQ(world.Log(), (std::vector<std::string>{"Start Level 0", "Fail Level 0", "Start Level 0"}));
    EXPECT_FALSE(world.preferences.HasKey("LEVELINDEX"));
    world.application.RunFrame();
    EXPECT_EQ(world.Services().Resolve<LevelBuilder>().GetTransform().ChildCount(), 1u);
}

TEST(GameFlow, ThePowerBarShowsEachNewLevelsBalanceFromItsFirstFrame) {
    // A level decided by wiping a side out leaves the bar at 100% or 0%; the
    // next level (or the same one again) starts with its own balance.
    GameWorld world(1);
    world.game->Start();
    auto* bar = world.application.GetScene().FindComponent<UnitsPowerBalanceUI>(true);
    ASSERT_NE(bar, nullptr);
    auto* playerText = bar->GetGameObject().GetTransform().Find("PlayerPercent");
    ASSERT_NE(playerText, nullptr);
    auto& balance = world.Services().Resolve<UnitsBalanceService>();
    auto shown = [&] { return playerText->GetGameObject().GetComponent<Text>()->String(); };
    auto expected = [&] {
        return std::to_string(UnitsPowerBalanceUI::PlayerPercent(
                   static_cast<float>(balance.PlayerPower()) /
                   static_cast<float>(balance.PlayerPower() + balance.EnemyPower()))) +
               "%";
    };
    for (bool playerWins : {true, false, true}) {
        SCOPED_TRACE(playerWins ? "after a win" : "after a loss");
        world.DecideByFight(playerWins);
        world.application.RunFrame();
        ASSERT_EQ(shown(), playerWins ? "100%" : "0%");
        ASSERT_TRUE(world.CloseWinscreen());
        // The frame that builds the level draws it with its own figures, and so does every one after.
        EXPECT_EQ(shown(), expected());
        for (int frame = 0; frame < 30; ++frame) {
            world.application.RunFrame();
            ASSERT_EQ(shown(), expected()) << "frame " << frame;
        }
    }
}

TEST(GameFlow, ANewLevelOpensOnItsStartViewWithoutAGlide) {
    // The rig stands at the fight camera of the level before; a glide from
    // there would sweep through the next level's hills.
    GameWorld world(1);
    world.game->Start();
    auto& rig = world.Services().Resolve<CameraService>().GetTransform();
    auto expectAtStartView = [&](const char* when) {
        const Transform& start = *world.CurrentLevel()->GetLevelPoints()->StartCamera;
        EXPECT_LT(glm::length(rig.Position() - start.Position()), 1e-4f) << when;
        EXPECT_GT(std::abs(glm::dot(rig.Rotation(), start.Rotation())), 0.9999f) << when;
    };
    expectAtStartView("at start-up");
    world.DecideByFight(true);
    ASSERT_TRUE(world.CloseWinscreen());
    expectAtStartView("on the next level");
    world.application.RunFrame();
    expectAtStartView("a frame later");
}

TEST(GameFlow, ManyLevelsRunWithoutTheCallStackGrowing) {
    GameWorld world(5);
    world.game->Start();
    // Each level is a fresh battlefield with its own navigation mesh, decided
    // from a tween callback and closed with the win screen's button.
    constexpr int Levels = 12;
    for (int i = 0; i < Levels; ++i) {
        world.DecideByFight(i % 3 != 0);
        ASSERT_TRUE(world.CloseWinscreen()) << i;  // the next level starts
    }
    EXPECT_EQ(world.Log().size(), 2u * Levels + 1u);  // a start and an end per level, plus the last start
    EXPECT_EQ(world.preferences.GetInt("LEVELINDEX", -1), 8);
}

TEST(GameFlow, OnTheFirstLevelATapOnFireAloneEndsItsStrikeAndTheButtonsReturn) {
    GameWorld world(1);
    ScriptedInputSource script;
    static_cast<HeadlessPlatform&>(world.application.Platform()).SetScript(&script);
    world.game->Start();
    FightStarterUI& buttons = world.game->FightStarter();
    auto& strike = world.Services().Resolve<MovementControll>();
    auto& missile = world.Services().Resolve<MissileService>();
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application, [&] { return buttons.GetGameObject().ActiveInHierarchy(); }, 60));
    const UiRect fire = RectTransform::Require(buttons.FireButton()->GetGameObject()).ScreenRect();
    script.Tap({fire.X + fire.Width * 0.5f, fire.Y + fire.Height * 0.5f});
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application, [&] { return missile.IsActive(); }, 10));
    // The lift of the tap came after the launch and left it slow, as slow as a held finger flies it.
    const float launchSpeed = strike.MoveSpeed;
    script.Press({360.0f, 640.0f});
    world.application.RunFrame();
    EXPECT_EQ(launchSpeed, strike.MoveSpeed);
    script.Release();
    // Whatever it meets, or the edge of the battlefield, ends it.
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application, [&] { return !missile.IsActive() && buttons.GetGameObject().ActiveInHierarchy(); },
        60 * 20));
    EXPECT_EQ(strike.CurrentState(), MovementControll::State::CheckTries);
    EXPECT_EQ(strike.StrikeCount(), 1);
}

TEST(CompositionRoot, EveryServiceExistsOnceAfterStartUp) {
    GameWorld world(1);
    world.game->Start();
    Container& services = world.Services();
    EXPECT_TRUE(services.IsCreated<GameStateMachine>());
    EXPECT_TRUE(services.IsCreated<AnalyticService>());
    EXPECT_TRUE(services.IsCreated<GameStorage>());
    EXPECT_TRUE(services.IsCreated<LevelStorage>());
    EXPECT_TRUE(services.IsCreated<LevelBuilder>());
    EXPECT_TRUE(services.IsCreated<MovementControll>());
    EXPECT_TRUE(services.IsCreated<CameraService>());
    EXPECT_TRUE(services.IsCreated<MissileService>());
    EXPECT_TRUE(services.IsCreated<UnitCostsNavigatorService>());
    EXPECT_TRUE(services.IsCreated<ExplosionService>());
    EXPECT_TRUE(services.IsCreated<SlowDownEffector>());
    EXPECT_TRUE(services.IsCreated<TimeShifter>());
    EXPECT_EQ(&services.Resolve<Gantry::IInputService>(),
              static_cast<Gantry::IInputService*>(&services.Resolve<Gantry::InputService>()));
    EXPECT_TRUE(services.IsCreated<LevelResultService>());
    EXPECT_EQ(&services.Resolve<LevelResultService>(), &services.Resolve<LevelResultService>());
    EXPECT_EQ(world.application.GetTime().TargetFrameRate(), 60);
}

TEST(GameStateMachine, DisposeWithoutInitialisationDoesNothing) {
    GameStateMachine machine;
    machine.Dispose();
    EXPECT_EQ(machine.StateMachine(), nullptr);
}
