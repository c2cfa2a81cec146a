/*
 * Exercises an army of squads: which units its live view yields, what it starts and sends to
 * fight, and what remains when it is destroyed. The fixture adds units to a test world and groups
 * them into squads, keeping its own list of them in squad order for comparison. Two tests destroy
 * the army, one together with its units and one without them, to check that views held elsewhere
 * fall empty and that surviving units get no more orders.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/units/UnitsTestWorld.h"
#include "levels/LevelUnits.h"
#include "units/LivingUnits.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitFighter.h"
#include "units/UnitsWaypoint.h"

using namespace Volley;
using UnitsTest::World;

namespace {

struct ArmyWorld : World {
    LevelUnits& Army = App.GetScene().CreateGameObject("Army").AddComponent<LevelUnits>();
    std::vector<MilitantUnit*> Units;

    // Squads of the given sizes, with no route.
    void SetSquads(std::vector<int> sizes) {
        std::vector<UnitsSquad::Data> squads;
        for (int size : sizes) {
            UnitsSquad::Data data;
            for (int i = 0; i < size; ++i) {
                // Units.size() counts over all squads and is read before the new unit is added, so
                // no two units share a place: sizes {2, 0, 3} put them at x = 0, 2, 4, 6 and 8.
                Units.push_back(&AddUnit({static_cast<float>(Units.size()) * 2.0f, 0.0f, 0.0f}));
                data.Units.emplace_back(Units.back());
            }
            squads.push_back(std::move(data));
        }
        Army.SetSquads(std::move(squads));
    }
    std::vector<MilitantUnit*> Alive() const {
        std::vector<MilitantUnit*> alive;
        Army.GetAliveUnits().ForEach([&](MilitantUnit& unit) { alive.push_back(&unit); });
        return alive;
    }
};

}  // namespace

TEST(LevelUnits, AliveUnitsAreALiveViewInSquadOrder) {
    ArmyWorld world;
    EXPECT_TRUE(world.Alive().empty());  // no squads
    // The empty squad in the middle must neither end the walk nor add anything to it.
    world.SetSquads({2, 0, 3});
    UnitSequence view = world.Army.GetAliveUnits();
    EXPECT_EQ(world.Alive(), world.Units);
    // Units 1 and 3 are the second of the first squad and the second of the last, one killed and
    // one blown up; both ways of dying take a unit out of the view, leaving 0, 2 and 4.
    world.Units[1]->Dead();
    world.Units[3]->Explode({});
    EXPECT_EQ(view.Count(), 3);  // the same view, re-read
    EXPECT_EQ(world.Alive(), (std::vector<MilitantUnit*>{world.Units[0], world.Units[2], world.Units[4]}));
    // Two of these are dead already, so this also calls Dead() on units a second time.
    for (MilitantUnit* unit : world.Units) {
        unit->Dead();
    }
    EXPECT_FALSE(view.Any());
}

TEST(LevelUnits, ViewsAndCopiesKeptPastTheirArmyHoldNoneOfItsUnits) {
    ArmyWorld world;
    world.SetSquads({2, 3});
    UnitSequence army = world.Army.GetAliveUnits();
    UnitSequence squad = world.Army.Squads()[1]->AliveUnits();
    LivingUnits living{army};
    // Fills the list while all five units live, so that there are pointers in it to go stale
    // later.
    living.Rebuild();
    UnitFighter fighter;
    fighter.StartFight(army, 1.0f);
    ASSERT_EQ(living.Units().size(), 5u);
    ASSERT_EQ(squad.Count(), 3);
    // The level goes: its army and every unit with it.
    Engine::Scene& scene = world.App.GetScene();
    scene.Destroy(world.Army.GetGameObject());
    for (MilitantUnit* unit : world.Units) {
        scene.Destroy(unit->GetGameObject());
    }
    // A frame runs between the destruction and the checks, so that they see the army and its units
    // gone.
    world.App.RunFrame();
    // Nothing below reaches a freed unit (the sanitizers would say so).
    Engine::Random random(1);
    EXPECT_FALSE(army.IsAlive());
    EXPECT_EQ(army.Count(), 0);
    EXPECT_FALSE(squad.Any());
    // Checked before Rebuild() as well as after: the list filled earlier must not hand out its old
    // units even if nobody refreshes it.
    EXPECT_TRUE(living.Units().empty());
    EXPECT_EQ(living.Pick(random), nullptr);
    living.Rebuild();
    EXPECT_TRUE(living.Units().empty());
    EXPECT_EQ(fighter.GetTargetUnit(random), nullptr);
}

TEST(LevelUnits, InitStartsEverySquadAndToFightSendsThemAll) {
    ArmyWorld world;
    world.SetSquads({1, 2});
    world.Army.Init();
    // These squads have no route, yet they still enter the patrol state.
    for (const auto& squad : world.Army.Squads()) {
        EXPECT_EQ(squad->SquadMachineState(), UnitsSquad::SquadState::Patrol);
    }
    EXPECT_EQ(world.Units[2]->LifeState(), MilitantUnit::State::Alive);
    world.Army.ToFight();
    for (const auto& squad : world.Army.Squads()) {
        EXPECT_EQ(squad->SquadMachineState(), UnitsSquad::SquadState::Fight);
    }
}

TEST(LevelUnits, DestroyingTheArmyDisposesItsSquadsButNotTheUnits) {
    ArmyWorld world;
    // One unit walking a two-stop route of 0.1 s stops.
    std::vector<Engine::Transform*> points;
    std::vector<UnitsWaypoint*> route;
    // The stops lie 8 m apart with the unit starting between them, 5 m from each, so it has to
    // walk to reach either one.
    for (float x : {-4.0f, 4.0f}) {
        auto& object = world.App.GetScene().CreateGameObject("Stop");
        object.GetTransform().SetPosition({x, 0.0f, 3.0f});
        auto& stop = object.AddComponent<UnitsWaypoint>();
        stop.SetWaitDuration(0.1f);
        stop.SetFormation(std::make_unique<StaticPointsUnitsFormation>(std::vector{&object.GetTransform()}));
        route.push_back(&stop);
    }
    UnitsSquad::Data data;
    world.Units.push_back(&world.AddUnit({0.0f, 0.0f, 0.0f}));
    data.Units.emplace_back(world.Units[0]);
    data.Points = route;
    std::vector<UnitsSquad::Data> squads;
    squads.push_back(std::move(data));
    world.Army.SetSquads(std::move(squads));
    world.Army.Init();
    int handed = 0;
    auto s = world.Units[0]->Patrol().Waypoint().Subscribe([&](const Waypoint&) { ++handed; });
    world.Run(8.0f);
    EXPECT_GE(handed, 3);  // it went round
    world.App.GetScene().Destroy(world.Army.GetGameObject());
    world.App.RunFrame();
    // Reset only after the frame that follows the destruction, so waypoints handed out up to then
    // do not count. The second run is as long as the first, which was enough for at least three,
    // so a squad still at work would show.
    handed = 0;
    world.Run(8.0f);
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(world.Units[0]->LifeState(), MilitantUnit::State::Alive);
}
