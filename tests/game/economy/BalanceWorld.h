/*
 * Sets up a built level for economy tests and fills its armies on request. The constructor puts
 * the level template in the catalogues, binds and injects the services, builds the level and hands
 * it both armies. A test then calls Fill with the powers it wants; the balance service works from
 * the same builder.
 */
#pragma once
// A level built by the real level builder, with two armies whose units the
// economy tests choose.
#include <memory>
#include <vector>

#include "economy/UnitsBalanceService.h"
#include "game/units/UnitsTestWorld.h"
#include "levels/LevelProvider.h"
#include "levels/LevelUnits.h"
#include "progress/GameStorage.h"
#include "progress/LevelStorage.h"

namespace EconomyTest {

using namespace Volley;

// A level built by the builder from a one-level catalogue, with two armies
// of single-unit squads.
struct BalanceWorld : UnitsTest::World {
    BalanceWorld() {
        Catalog._levels = {&LevelTemplate};
        Catalogs._catalogs = {&Catalog};
        Services.BindInstance<LevelProvider>(Provider);
        Services.BindInstance<LevelBuilder>(Builder);
        // Both bindings come before this call, so that injection can find them, and the build
        // comes after it.
        Builder.Inject(Services);
        Builder.BuildLevel();
        // CurrentLevel is dereferenced here, so the level must have been built first.
        Builder.CurrentLevel()->SetLevelUnits(Enemy, Player);
    }

    Engine::FunctionTemplate LevelTemplate{
        "Level", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            auto& root = scene.CreateGameObject("Level", parent);
            root.AddComponent<Level>();
            return root;
        }};
    LevelsCatalog Catalog;
    LevelsCatalogsCatalog Catalogs;
    GameStorage& Storage = App.GetScene().CreateGameObject("Storage").AddComponent<GameStorage>();
    // This member and the two providers below hold on to objects declared above them, so the
    // declaration order matters.
    LevelStorage Levels{Storage};
    LevelCatalogProvider CatalogProvider{Catalogs, Levels};
    LevelProvider Provider{CatalogProvider, Levels};

    // One squad per power; each power its own unit kind.
    std::vector<MilitantUnit*> Fill(LevelUnits& army, const std::vector<int>& powers) {
        std::vector<MilitantUnit*> units;
        std::vector<UnitsSquad::Data> squads;
        for (int power : powers) {
            // Each config has its own heap allocation, so the reference given to its unit stays
            // valid when the vector grows.
            Configs.push_back(std::make_unique<UnitConfig>(3.0f, 6.0f, 0.2f, 2.0f, 1, power, false));
            units.push_back(&AddUnit({0.0f, 0.0f, 0.0f}, 0.0f, *Configs.back()));
            UnitsSquad::Data data;
            data.Units.emplace_back(units.back());
            squads.push_back(std::move(data));
        }
        army.SetSquads(std::move(squads));
        // The pointers follow the order of the powers and own nothing; an empty list gives the
        // army no squads.
        return units;
    }

    LevelBuilder& Builder = App.GetScene().CreateGameObject("Builder").AddComponent<LevelBuilder>();
    LevelUnits& Enemy = App.GetScene().CreateGameObject("Enemy").AddComponent<LevelUnits>();
    LevelUnits& Player = App.GetScene().CreateGameObject("Player").AddComponent<LevelUnits>();
    std::vector<std::unique_ptr<UnitConfig>> Configs;
    UnitsBalanceService Balance{Builder, App.Streams()};
};

}  // namespace EconomyTest
