#include <gtest/gtest.h>

#include <vector>

#include "economy/UnitsBalanceService.h"
#include "game/units/UnitsTestWorld.h"
#include "flow/GameStorage.h"
#include "flow/LevelStorage.h"
#include "levels/LevelProvider.h"
#include "levels/LevelUnits.h"

using namespace Volley;
using UnitsTest::World;

namespace {

// A level built by the builder from a one-level catalogue, with two armies
// of single-unit squads.
struct BalanceWorld : World {
    BalanceWorld() {
        Catalog._levels = {&LevelTemplate};
        Catalogs._catalogs = {&Catalog};
        Services.BindInstance<LevelProvider>(Provider);
        Services.BindInstance<LevelBuilder>(Builder);
        Builder.Inject(Services);
        Builder.BuildLevel();
        Builder.CurrentLevel()->SetLevelUnits(Enemy, Player);
    }

    Engine::FunctionTemplate LevelTemplate{"Level", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
        auto& root = scene.CreateGameObject("Level", parent);
        root.AddComponent<Level>();
        return root;
    }};
    LevelsCatalog Catalog;
    LevelsCatalogsCatalog Catalogs;
    GameStorage& Storage = App.GetScene().CreateGameObject("Storage").AddComponent<GameStorage>();
    LevelStorage Levels{Storage};
    LevelCatalogProvider CatalogProvider{Catalogs, Levels};
    LevelProvider Provider{CatalogProvider, Levels};

    // One squad per power; each power its own unit kind.
    std::vector<MilitantUnit*> Fill(LevelUnits& army, const std::vector<int>& powers) {
        std::vector<MilitantUnit*> units;
        std::vector<UnitsSquad::Data> squads;
        for (int power : powers) {
            Configs.push_back(std::make_unique<UnitConfig>(3.0f, 6.0f, 0.2f, 2.0f, 1, power, false));
            units.push_back(&AddUnit({0.0f, 0.0f, 0.0f}, 0.0f, *Configs.back()));
            UnitsSquad::Data data;
            data.Units.emplace_back(units.back());
            squads.push_back(std::move(data));
        }
        army.SetSquads(std::move(squads));
        return units;
    }

    LevelBuilder& Builder = App.GetScene().CreateGameObject("Builder").AddComponent<LevelBuilder>();
    LevelUnits& Enemy = App.GetScene().CreateGameObject("Enemy").AddComponent<LevelUnits>();
    LevelUnits& Player = App.GetScene().CreateGameObject("Player").AddComponent<LevelUnits>();
    std::vector<std::unique_ptr<UnitConfig>> Configs;
    UnitsBalanceService Balance{Builder};
};

}  // namespace

TEST(UnitsBalanceService, FactorAndPowersByTheLivingUnitsOfEachSide) {
    struct Case {
        std::vector<int> Enemy;
        std::vector<int> Player;
        float Factor;
        bool PlayerMorePowerful;
        int Difference;
        int MaxPowerLeft;
    };
    const Case cases[] = {
        {{}, {}, 0.0f, false, 0, 0},
        {{10}, {}, 0.0f, false, 10, 0},
        {{}, {5}, 1.0f, true, 5, 0},
        {{10}, {4, 6}, 0.5f, true, 0, 10},
        {{20, 10}, {10}, 0.25f, false, 20, 10},
    };
    for (const auto& c : cases) {
        BalanceWorld world;
        world.Fill(world.Enemy, c.Enemy);
        world.Fill(world.Player, c.Player);
        world.Balance.UpdateFactor();
        SCOPED_TRACE(testing::Message() << "factor " << c.Factor);
        EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), c.Factor);
        EXPECT_EQ(world.Balance.IsPlayerMorePowerful(), c.PlayerMorePowerful);
        EXPECT_EQ(world.Balance.PowerDifference(), c.Difference);
        EXPECT_EQ(world.Balance.GetMaxPowerLeft(), c.MaxPowerLeft);
        EXPECT_EQ(world.Balance.AllEnemiesDead(), c.Enemy.empty());
        EXPECT_EQ(world.Balance.AllplayersDead(), c.Player.empty());
    }
}

TEST(UnitsBalanceService, SidesCountLivingUnitsNotPower) {
    BalanceWorld world;
    auto enemies = world.Fill(world.Enemy, {0, 0});
    world.Fill(world.Player, {3});
    EXPECT_FALSE(world.Balance.AllEnemiesDead());
    enemies[0]->Dead();
    enemies[1]->Dead();
    EXPECT_TRUE(world.Balance.AllEnemiesDead());
    EXPECT_FALSE(world.Balance.AllplayersDead());
}

TEST(UnitsBalanceService, ObservingRecomputesOnceAtTheEndOfEachFrameWithDeaths) {
    BalanceWorld world;
    auto enemies = world.Fill(world.Enemy, std::vector<int>(10, 3));
    world.Fill(world.Player, {10});
    world.Balance.StartObserve();
    EXPECT_EQ(world.Balance.PlayerToEnemyFactor.Value(), 0.0f);  // not before the end of the frame
    world.App.RunFrame();
    EXPECT_FLOAT_EQ(world.Balance.PlayerToEnemyFactor.Value(), 0.25f);

    // Count recomputations through a factor that a recomputation changes back.
    int recomputations = 0;
    world.Balance.PlayerToEnemyFactor.SetValue(-1.0f);
    auto r = world.Balance.PlayerToEnemyFactor.Subscribe([&](const float& f) {
        if (f != -1.0f) {
            ++recomputations;
            world.Balance.PlayerToEnemyFactor.SetValue(-1.0f);
        }
    });
    for (MilitantUnit* enemy : enemies) {
        enemy->Dead();  // ten deaths in one frame
    }
    EXPECT_EQ(world.Balance.PlayerToEnemyFactor.Value(), -1.0f);
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);  // no deaths, no recomputation
    world.Balance.FinishObserve();
    world.Fill(world.Player, {});
    world.App.RunFrame();
    EXPECT_EQ(recomputations, 1);
}
