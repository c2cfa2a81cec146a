#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory/HotHeap.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/levels/ShippedLevelWorld.h"
#include "game/units/UnitsTestWorld.h"
#include "levels/LevelLoaderUI.h"
#include "levels/LevelUnits.h"

using namespace Volley;
using LevelsTest::ShippedLevelWorld;
using SquadState = UnitsSquad::SquadState;

namespace {

bool Patrolling(const LevelUnits& army) {
    for (const auto& squad : army.Squads()) {
        if (squad->SquadMachineState() != SquadState::Patrol ||
            (squad->RouteState() != SquadState::Walk && squad->RouteState() != SquadState::Wait)) {
            return false;
        }
    }
    return !army.Squads().empty();
}

bool Fighting(const LevelUnits& army) {
    for (const auto& squad : army.Squads()) {
        if (squad->SquadMachineState() != SquadState::Fight) {
            return false;
        }
    }
    return !army.Squads().empty();
}

// Records which army's units receive waypoints, in order, from the moment of
// the call on (the current values each subscription starts with are skipped).
struct WaypointLog {
    std::string Sides;
    Engine::CompositeDisposable Subscriptions;
    bool Recording = false;

    void Watch(LevelUnits& army, char side) {
        army.GetAliveUnits().ForEach([&](MilitantUnit& unit) {
            unit.Patrol()
                .Waypoint()
                .Subscribe([this, side](const Waypoint&) {
                    if (Recording) {
                        Sides += side;
                    }
                })
                .AddTo(Subscriptions);
        });
    }
};

}  // namespace

// A level is idle from its building until Startup, which starts the enemy
// squads before the player's; ToFight then sends an army to fight.
TEST(LevelBuilder, ABuiltLevelIsIdleUntilStartupStartsTheEnemyThenThePlayer) {
    ShippedLevelWorld world(0);
    world.game->Start();
    world.Builder().BuildLevel();  // built outside the game flow: nobody starts it
    Level& level = *world.CurrentLevel();
    MilitantUnit* enemy = nullptr;
    level.EnemyLevelUnits().GetAliveUnits().ForEach([&](MilitantUnit& unit) { enemy = &unit; });
    ASSERT_NE(enemy, nullptr);
    Engine::Vector3 placed = enemy->GetTransform().Position();
    world.Run(1.0f);
    EXPECT_FALSE(Patrolling(level.EnemyLevelUnits()));
    EXPECT_FALSE(Patrolling(level.PlayerLevelUnits()));
    EXPECT_EQ(enemy->PatrolState(), MilitantUnit::State::Alive);  // the key's default: never started
    EXPECT_LT(UnitsTest::GroundDistance(enemy->GetTransform().Position(), placed),
              1e-4f);  // only put on the mesh

    WaypointLog log;
    log.Watch(level.EnemyLevelUnits(), 'E');
    log.Watch(level.PlayerLevelUnits(), 'P');
    log.Recording = true;
    level.Startup();
    ASSERT_NE(log.Sides.find('E'), std::string::npos) << log.Sides;
    ASSERT_NE(log.Sides.find('P'), std::string::npos) << log.Sides;
    EXPECT_LT(log.Sides.rfind('E'), log.Sides.find('P')) << log.Sides;
    EXPECT_TRUE(Patrolling(level.EnemyLevelUnits()));
    EXPECT_TRUE(Patrolling(level.PlayerLevelUnits()));

    world.Run(1.0f);
    EXPECT_GT(UnitsTest::GroundDistance(enemy->GetTransform().Position(), placed), 0.1f);  // on its way
    level.EnemyLevelUnits().ToFight();
    EXPECT_TRUE(Fighting(level.EnemyLevelUnits()));
    EXPECT_TRUE(Patrolling(level.PlayerLevelUnits()));
    level.PlayerLevelUnits().ToFight();
    EXPECT_TRUE(Fighting(level.PlayerLevelUnits()));
}

// The old levels live until the end of the frame; only CurrentLevel moves on
// at once. The survivor then patrols on a navigation mesh of its own.
TEST(LevelBuilder, BuildingTwiceInOneFrameLeavesOnlyTheLastLevelOnceTheFrameEnds) {
    ShippedLevelWorld world(1);
    world.game->Start();
    Engine::Ref<Level> first = world.CurrentLevel();
    world.Builder().BuildLevel();
    Engine::Ref<Level> second = world.CurrentLevel();
    world.Builder().BuildLevel();
    Level* third = world.CurrentLevel();
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(second.Is(third));
    EXPECT_TRUE(first && second);
    EXPECT_EQ(world.Builder().GetTransform().ChildCount(), 3u);

    third->Startup();
    world.application.RunFrame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(world.CurrentLevel(), third);
    EXPECT_EQ(world.Builder().GetTransform().ChildCount(), 1u);

    // Every unit of the survivor reaches its first slot.
    EXPECT_TRUE(world.RunUntil(
        [&] {
            for (const auto& squad : third->EnemyLevelUnits().Squads()) {
                if (squad->RouteState() != SquadState::Wait) {
                    return false;
                }
            }
            return true;
        },
        30.0f));
}

TEST(LevelBuilder, BuildsAfterTheLevelWasDestroyedByOtherMeans) {
    ShippedLevelWorld world(0);
    world.game->Start();
    world.application.GetScene().Destroy(world.CurrentLevel()->GetGameObject());
    world.application.RunFrame();
    EXPECT_EQ(world.CurrentLevel(), nullptr);
    world.Builder().BuildLevel();
    ASSERT_NE(world.CurrentLevel(), nullptr);
    world.CurrentLevel()->Startup();
    world.Run(0.5f);
    EXPECT_EQ(world.Builder().GetTransform().ChildCount(), 1u);
    EXPECT_TRUE(Patrolling(world.CurrentLevel()->EnemyLevelUnits()));
}

TEST(LevelBuilder, KeepsTheBoxAroundTheLevelsWalkableGroundUntilTheNextBuild) {
    ShippedLevelWorld world(0);
    world.game->Start();
    // The first level's ground is 70 m square, flat at height 0.
    ASSERT_TRUE(world.Builder().CurrentGroundBounds().has_value());
    EXPECT_EQ(*world.Builder().CurrentGroundBounds(),
              (Engine::Bounds{{-35.0f, 0.0f, -35.0f}, {35.0f, 0.0f, 35.0f}}));
}

// The navigation mesh is carved off the frame: the loader covers the level
// from its building to the start of the next frame, when the mesh is ready,
// and a level started at once sets off from there.
TEST(LevelBuilder, TheLoaderCoversANewLevelUntilItsNavigationMeshIsCarved) {
    ShippedLevelWorld world(0);
    world.game->Start();
    auto* loader = world.game->GetContainer().TryResolve<LevelLoaderUI>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(world.Builder().IsLevelReady());
    EXPECT_TRUE(loader->GetGameObject().ActiveSelf());
    world.application.RunFrame();
    EXPECT_TRUE(world.Builder().IsLevelReady());
    EXPECT_FALSE(loader->GetGameObject().ActiveSelf());

    world.Builder().BuildLevel();
    Level& level = *world.CurrentLevel();
    level.Startup();
    EXPECT_FALSE(world.Builder().IsLevelReady());
    EXPECT_TRUE(loader->GetGameObject().ActiveSelf());
    world.Run(0.5f);
    EXPECT_FALSE(loader->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Patrolling(level.EnemyLevelUnits()));
    EXPECT_TRUE(Patrolling(level.PlayerLevelUnits()));
}

// A level change gives the old level's bodies and navigation mesh back to
// the engine's hot heap, and the next level is made from them: changing
// levels over and over does not raise the heap's high-water mark once the
// first changes have shaped it.
TEST(LevelBuilder, LevelChangesGiveTheirMemoryBack) {
    if (!Engine::HotHeap::InUse()) {
        GTEST_SKIP() << "the libraries keep their own heaps in this build";
    }
    ShippedLevelWorld world(3);
    world.game->Start();
    auto change = [&world] {
        world.Builder().BuildLevel();
        world.CurrentLevel()->Startup();
        world.Run(1.0f);
    };
    for (int i = 0; i < 3; ++i) {
        change();
    }
    Engine::HotHeap& heap = Engine::HotHeap::Shared();
    Engine::HotHeap::Stats settled = heap.GetStats();
    for (int i = 0; i < 8; ++i) {
        change();
    }
    Engine::HotHeap::Stats last = heap.GetStats();
    EXPECT_GT(last.LiveBlocks, 100u);
    EXPECT_EQ(last.CarvedBytes, settled.CarvedBytes);
    EXPECT_EQ(last.MappedBytes, settled.MappedBytes);
    // A level holds hundreds of blocks; whether a passing effect is alive
    // at the moment of the count moves it by one or two.
    EXPECT_LE(last.LiveBlocks, settled.LiveBlocks + 8);
}
