#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/AnalyticService.h"
#include "flow/GameContent.h"
#include "levels/LevelUnits.h"
#include "flow/GameScene.h"
#include "flow/GameStateMachine.h"
#include "flow/GameStorage.h"
#include "flow/LevelResultService.h"
#include "flow/LevelStorage.h"
#include "screens/WinscreenUI.h"

using namespace Engine;
using namespace Volley;

namespace {

// The whole game scene on a headless application with in-memory storage.
struct GameWorld {
    // The stand-in strike controller decides each level on the next frame.
    explicit GameWorld(uint64_t seed) {
        Random::Shared().Seed(seed);
        MovementControll::SecondsToDecide = 0.0f;
    }
    ~GameWorld() {
        MovementControll::SecondsToDecide = 4.0f;
        game.reset();
        application.GetScene().Clear();
    }
    GameWorld(const GameWorld&) = delete;

    Application application{std::make_unique<HeadlessPlatform>()};
    PreferenceStore preferences;
    MemoryAnalytics analytics{[this] { return application.GetTime().UnscaledTime(); }};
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

// Whether the stand-in strike controller wins its first level with this seed.
bool FirstLevelWon(uint64_t seed) { return Random(seed).Value() < 0.5f; }

uint64_t SeedWhere(bool won) {
    uint64_t seed = 1;
    while (FirstLevelWon(seed) != won) {
        ++seed;
    }
    return seed;
}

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
    GameWorld world(SeedWhere(true));
    world.game->Start();
    Level* first = world.CurrentLevel();
    world.application.RunFrame();  // the level is decided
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

TEST(GameFlow, LosingRebuildsTheSameLevelAndReportsANewStart) {
    GameWorld world(SeedWhere(false));
    world.game->Start();
    world.application.RunFrame();
    ASSERT_TRUE(world.CloseWinscreen());
    EXPECT_EQ(world.Log(), (std::vector<std::string>{"Start Level 0", "Fail Level 0", "Start Level 0"}));
    EXPECT_FALSE(world.preferences.HasKey("LEVELINDEX"));
    world.application.RunFrame();
    EXPECT_EQ(world.Services().Resolve<LevelBuilder>().GetTransform().ChildCount(), 1u);
}

TEST(GameFlow, ManyLevelsRunWithoutTheCallStackGrowing) {
    GameWorld world(5);
    world.game->Start();
    // A level every frame, the win screen closed after each; each level is a
    // fresh battlefield with its own navigation mesh.
    for (int i = 0; i < 120; ++i) {
        world.application.RunFrame();
        ASSERT_TRUE(world.CloseWinscreen()) << i;
    }
    EXPECT_EQ(world.Log().size(), 241u);  // one start and one end per level, plus the first start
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
    EXPECT_TRUE(services.IsCreated<LevelResultService>());
    EXPECT_EQ(&services.Resolve<LevelResultService>(), &services.Resolve<LevelResultService>());
    EXPECT_EQ(world.application.GetTime().TargetFrameRate(), 60);
}

TEST(GameStateMachine, DisposeWithoutInitialisationDoesNothing) {
    GameStateMachine machine;
    machine.Dispose();
    EXPECT_EQ(machine.StateMachine(), nullptr);
}
