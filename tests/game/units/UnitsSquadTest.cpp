/*
 * Drives a UnitsSquad through real frames and checks its route and fight behaviour. A SquadWorld
 * lays out stops and units, a test calls StartBehaviour and sometimes ToFight, and then reads two
 * sides: the squad's state and route cursor, and the waypoint handed to each unit's patrol. Frames
 * pass only in Run and RunUntil, so a check right after a call sees what that call did by itself.
 * The last test needs no world and looks at the state names in error messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DelegateStateMachine.h"
#include "framework/InvalidOperationMessage.h"
#include "game/units/UnitsTestWorld.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitsSquad.h"
#include "units/UnitsWaypoint.h"

using namespace Volley;
using UnitsTest::World;
using SquadState = UnitsSquad::SquadState;

namespace {

// A world with squad stops: each stop a fixed-points formation of `slots`
// points laid in a row along x, facing `yaw`.
struct SquadWorld : World {
    // Slot 0 lies on the center itself and the others follow 2 m apart: three slots at x = -6 give
    // -6, -4 and -2. All share one yaw, so any slot tells the facing of the stop.
    UnitsWaypoint& AddStop(const Engine::Vector3& center, int slots, float yaw, float wait = 0.5f) {
        auto& object = App.GetScene().CreateGameObject("Stop");
        object.GetTransform().SetPosition(center);
        std::vector<Engine::Transform*> points;
        for (int i = 0; i < slots; ++i) {
            auto& point = App.GetScene().CreateGameObject("Slot", &object.GetTransform());
            point.GetTransform().SetPositionAndRotation(center + Engine::Vector3(2.0f * i, 0.0f, 0.0f),
                                                        Engine::Math::Euler(0.0f, yaw, 0.0f));
            points.push_back(&point.GetTransform());
        }
        auto& stop = object.AddComponent<UnitsWaypoint>();
        stop.SetWaitDuration(wait);
        stop.SetFormation(std::make_unique<StaticPointsUnitsFormation>(points));
        return stop;
    }

    // Units start in a row at z = -10, unit i at x = -10 + 2i, and enter the squad in the order of
    // Units. The squad works on this world's context, so a test declares it after the world and it
    // is destroyed first.
    std::unique_ptr<UnitsSquad> MakeSquad(int units, std::vector<UnitsWaypoint*> route,
                                          UnitsWaypoint* fight = nullptr) {
        UnitsSquad::Data data;
        for (int i = 0; i < units; ++i) {
            Units.push_back(&AddUnit({-10.0f + 2.0f * i, 0.0f, -10.0f}));
            data.Units.emplace_back(Units.back());
        }
        data.Points = std::move(route);
        data.FightPoint = fight;
        return std::make_unique<UnitsSquad>(App.Context(), std::move(data));
    }

    // Looks at the waypoints handed out, not at where the units stand, so it can hold before any
    // frame has run. Unit i is compared with slot i, and dead units are passed over.
    bool AllOn(UnitsWaypoint& stop) {
        auto slots = stop.EvaluatePoints(static_cast<int>(Units.size()));
        for (std::size_t i = 0; i < Units.size(); ++i) {
            if (!Units[i]->IsDead().Value() &&
                UnitsTest::GroundDistance(Units[i]->Patrol().Waypoint().Value().Position, slots[i].Position) >
                    0.05f) {
                return false;
            }
        }
        return true;
    }

    std::vector<MilitantUnit*> Units;
};

}  // namespace

TEST(UnitsSquad, AThreeStopRouteIsVisitedInOrderAndTheUnitsWaitFacingTheirSlots) {
    SquadWorld world;
    UnitsWaypoint* stops[] = {&world.AddStop({-6.0f, 0.0f, 5.0f}, 3, 0.0f),
                              &world.AddStop({6.0f, 0.0f, 5.0f}, 3, 90.0f),
                              &world.AddStop({0.0f, 0.0f, -5.0f}, 3, 180.0f)};
    auto squad = world.MakeSquad(3, {stops[0], stops[1], stops[2]});
    squad->StartBehaviour();
    std::vector<int> visited;
    // Four waits on three stops, so the last one shows the cursor wrapping back to 0.
    for (int wait = 0; wait < 4; ++wait) {
        ASSERT_TRUE(world.RunUntil([&] { return squad->RouteState() == SquadState::Wait; }, 20.0f)) << wait;
        int index = squad->Waypoints().Index();
        visited.push_back(index);
        world.Run(0.3f);  // turned by now (0.2 s), still waiting (0.5 s)
        ASSERT_EQ(squad->RouteState(), SquadState::Wait);
        Engine::Quaternion facing = stops[index]->EvaluatePoints(1)[0].Rotation;
        for (std::size_t i = 0; i < world.Units.size(); ++i) {
            MilitantUnit& unit = *world.Units[i];
            EXPECT_EQ(unit.PatrolState(), MilitantUnit::State::Wait);
            EXPECT_TRUE(unit.Patrol().IsOnPoint().Value());
            Engine::Vector3 slot = stops[index]->EvaluatePoints(3)[i].Position;
            EXPECT_LE(UnitsTest::GroundDistance(unit.GetTransform().Position(), slot),
                      UnitsTest::StoppingDistance);
            EXPECT_LT(Engine::Math::Angle(unit.GetTransform().Rotation(), facing), 1.0f);
        }
        // The squad has to leave Wait before the next round, or the RunUntil at its top would
        // return at once for the same stop.
        ASSERT_TRUE(world.RunUntil([&] { return squad->RouteState() == SquadState::Walk; }, 2.0f));
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
}

TEST(UnitsSquad, AnEmptyRouteKeepsEveryUnitOnItsSpotAndTheSquadInWait) {
    SquadWorld world;
    auto squad = world.MakeSquad(2, {});
    squad->StartBehaviour();
    EXPECT_EQ(squad->RouteState(), SquadState::Wait);
    world.Run(1.0f);
    EXPECT_EQ(squad->RouteState(), SquadState::Wait);
    EXPECT_EQ(world.Units[1]->Patrol().Waypoint().Value().Position, Engine::Vector3(-8.0f, 0.0f, -10.0f));
}

TEST(UnitsSquad, ADeathShiftsTheLaterUnitsToTheEarlierSlotsAndOnlyTheLivingAreAwaited) {
    SquadWorld world;
    auto& near = world.AddStop({-10.0f, 0.0f, -6.0f}, 3, 0.0f, 5.0f);
    auto& far = world.AddStop({10.0f, 0.0f, 10.0f}, 3, 0.0f, 5.0f);
    auto squad = world.MakeSquad(3, {&near, &far});
    squad->StartBehaviour();
    ASSERT_EQ(squad->RouteState(), SquadState::Walk);
    world.Units[0]->Dead();
    // The dead unit's IsOnPoint turns false; the squad stays in Walk until a living unit reports.
    ASSERT_TRUE(world.RunUntil([&] { return squad->RouteState() == SquadState::Wait; }, 10.0f));
    for (MilitantUnit* unit : {world.Units[1], world.Units[2]}) {
        EXPECT_TRUE(unit->Patrol().IsOnPoint().Value());
    }
    // Next stop: unit 1 takes slot 0, unit 2 slot 1.
    world.Run(5.1f);
    // The run outlasts the 5 s wait by 0.1 s, so the cursor has moved on but the units are still
    // on their way to the far stop.
    ASSERT_EQ(squad->Waypoints().Index(), 1);
    auto slots = far.EvaluatePoints(2);
    EXPECT_LT(
        UnitsTest::GroundDistance(world.Units[1]->Patrol().Waypoint().Value().Position, slots[0].Position),
        0.05f);
    EXPECT_LT(
        UnitsTest::GroundDistance(world.Units[2]->Patrol().Waypoint().Value().Position, slots[1].Position),
        0.05f);
}

TEST(UnitsSquad, ToFightDuringWaitCancelsTheTimerAndHandsOutTheFightSlots) {
    SquadWorld world;
    auto& stop = world.AddStop({-10.0f, 0.0f, -10.0f}, 2, 0.0f, 0.5f);  // where they already stand
    auto& other = world.AddStop({10.0f, 0.0f, 10.0f}, 2, 0.0f);
    auto& fight = world.AddStop({0.0f, 0.0f, 12.0f}, 2, 180.0f);
    auto squad = world.MakeSquad(2, {&stop, &other}, &fight);
    squad->StartBehaviour();
    // The slots at x = -10 and -8 are the units' starting spots, so the squad reaches Wait without
    // a single frame.
    ASSERT_EQ(squad->RouteState(), SquadState::Wait);
    squad->ToFight();
    EXPECT_EQ(squad->SquadMachineState(), SquadState::Fight);
    EXPECT_TRUE(world.AllOn(fight));
    // One second is twice the stop's wait of 0.5 s: a timer still alive would fire in it, move the
    // cursor to 1 and replace the fight slots.
    world.Run(1.0f);
    EXPECT_EQ(squad->Waypoints().Index(), 0);  // the cursor did not advance
    EXPECT_TRUE(world.AllOn(fight));
}

TEST(UnitsSquad, ToFightBeforeTheStartHandsOutTheFirstSlotsThenTheFightSlots) {
    SquadWorld world;
    auto& first = world.AddStop({10.0f, 0.0f, 0.0f}, 2, 0.0f);
    auto& fight = world.AddStop({0.0f, 0.0f, 12.0f}, 2, 180.0f);
    auto squad = world.MakeSquad(2, {&first}, &fight);
    std::vector<Engine::Vector3> handed;
    // Subscribing delivers the current value at once, which is why the unset waypoint is the first
    // entry. The returned subscription is held to the end of the test.
    auto s = world.Units[0]->Patrol().Waypoint().Subscribe(
        [&](const Waypoint& w) { handed.push_back(w.Position); });
    // The request comes before the squad runs. It is not lost: the start still goes through the
    // first stop and then ends in Fight.
    squad->ToFight();
    squad->StartBehaviour();
    EXPECT_EQ(squad->SquadMachineState(), SquadState::Fight);
    ASSERT_EQ(handed.size(), 4u);  // unset, own spot, first stop, fight point
    EXPECT_LT(UnitsTest::GroundDistance(handed[2], first.EvaluatePoints(2)[0].Position), 0.05f);
    EXPECT_TRUE(world.AllOn(fight));
}

TEST(UnitsSquad, WithoutAFightPointEachLivingUnitKeepsItsSpot) {
    SquadWorld world;
    auto& far = world.AddStop({10.0f, 0.0f, 10.0f}, 2, 0.0f);
    auto squad = world.MakeSquad(2, {&far});
    squad->StartBehaviour();
    // Half a second of walking takes the units off their starting spots but not to the far stop,
    // so keeping the current spot can be told from going back.
    world.Run(0.5f);
    Engine::Vector3 standing = world.Units[1]->GetTransform().Position();
    squad->ToFight();
    EXPECT_EQ(world.Units[1]->Patrol().Waypoint().Value().Position, standing);
}

TEST(UnitsSquad, OneStopWithFreshFacingsPassesBackToWaitWithoutTurningAgain) {
    SquadWorld world;
    auto& object = world.App.GetScene().CreateGameObject("Square");
    object.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& stop = object.AddComponent<UnitsWaypoint>();
    stop.SetWaitDuration(0.5f);
    auto& square = stop.FormationAs<DynamicSquareUnitsFormation>();
    square.CenterPoint = &object.GetTransform();
    auto squad = world.MakeSquad(4, {&stop});
    squad->StartBehaviour();
    ASSERT_TRUE(world.RunUntil([&] { return squad->RouteState() == SquadState::Wait; }, 20.0f));
    auto& presenter = World::PresenterOf(*world.Units[0]);
    // Counted after the first arrival, so a later turn would show as a higher number.
    int turns = presenter.CountOf("RotateTo");
    Engine::Quaternion firstFacing = world.Units[0]->Patrol().Waypoint().Value().Rotation;
    world.Run(0.6f);  // the timer fires: the same stop again, new facings
    EXPECT_EQ(squad->RouteState(), SquadState::Wait);
    // The waypoint does carry a new rotation, so the unchanged turn count means the units kept
    // their old facing, not that nothing was handed out.
    EXPECT_NE(world.Units[0]->Patrol().Waypoint().Value().Rotation, firstFacing);
    EXPECT_EQ(presenter.CountOf("RotateTo"), turns);
    EXPECT_EQ(world.Units[0]->PatrolState(), MilitantUnit::State::Wait);
}

TEST(UnitsSquad, StateMachineMessagesNameTheSquadsStates) {
    const std::pair<SquadState, const char*> names[] = {
        {SquadState::Patrol, "Patrol"}, {SquadState::Walk, "Walk"},   {SquadState::Wait, "Wait"},
        {SquadState::Fight, "Fight"},   {SquadState::Shoot, "Shoot"},
    };
    for (const auto& [state, name] : names) {
        // A fresh machine with the state bound once; the second Bind of the same key below is what
        // raises the message.
        auto machine = Gantry::DelegateStateMachine<SquadState>::Create()->Bind(
            state, [](Gantry::IStateMachineTransitor<SquadState>&, Engine::CompositeDisposable&) {});
        // The init capture copies the structured binding into the lambda, as C++17 does not let
        // one be captured by name.
        EXPECT_EQ(InvalidOperationMessage([&, state = state] {
                      machine->Bind(state, [](Gantry::IStateMachineTransitor<SquadState>&,
                                              Engine::CompositeDisposable&) {});
                  }),
                  std::string("The state with key ") + name + " is already exist");
    }
}
