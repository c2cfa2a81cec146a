// A shipped level played on the real frame loop with a fixed time step: its
// three-stop enemy squad walks the route in order and forms up at every stop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "game/levels/ShippedLevelWorld.h"
#include "levels/LevelUnits.h"
#include "units/UnitsWaypoint.h"

using namespace Volley;
using SquadState = UnitsSquad::SquadState;

namespace {

float GroundDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST(ShippedSquadRoute, TheThreeStopSquadVisitsItsStopsInOrderAndWaitsFacingItsSlots) {
    LevelsTest::ShippedLevelWorld world(0, 3);
    world.game->Start();
    const auto& squads = world.CurrentLevel()->EnemyLevelUnits().Squads();
    ASSERT_FALSE(squads.empty());
    const UnitsSquad& squad = *squads.front();
    const std::vector<UnitsWaypoint*>& stops = squad.GetData().Points;
    ASSERT_EQ(stops.size(), 3u) << "the first level's enemy squad walks a three-stop route";
    std::vector<MilitantUnit*> units;
    squad.ForEachAliveUnit([&](MilitantUnit& unit) { units.push_back(&unit); });
    ASSERT_GE(units.size(), 2u);

    std::vector<int> visited;
    for (int wait = 0; wait < 4; ++wait) {
        ASSERT_TRUE(world.RunUntil([&] { return squad.RouteState() == SquadState::Wait; }, 60.0f)) << wait;
        int index = squad.Waypoints().Index();
        visited.push_back(index);
        // Slot positions are the same at every evaluation; only the facings are drawn afresh.
        std::vector<Waypoint> slots =
            stops[static_cast<std::size_t>(index)]->EvaluatePoints(static_cast<int>(units.size()));
        world.Run(1.0f);  // every unit has turned (at most 0.6 s); the stop lasts 3 s
        ASSERT_EQ(squad.RouteState(), SquadState::Wait) << wait;
        for (std::size_t i = 0; i < units.size(); ++i) {
            MilitantUnit& unit = *units[i];
            const Waypoint& slot = unit.Patrol().Waypoint().Value();
            EXPECT_EQ(unit.PatrolState(), MilitantUnit::State::Wait) << wait << "/" << i;
            EXPECT_LT(GroundDistance(slot.Position, slots[i].Position), 0.5f) << wait << "/" << i;
            EXPECT_LE(GroundDistance(unit.GetTransform().Position(), slot.Position),
                      unit.Agent().StoppingDistance() + 1e-3f)
                << wait << "/" << i;
            EXPECT_LT(Engine::Math::Angle(unit.GetTransform().Rotation(), slot.Rotation), 1.0f)
                << wait << "/" << i;
        }
        ASSERT_TRUE(world.RunUntil([&] { return squad.RouteState() == SquadState::Walk; }, 5.0f)) << wait;
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
}
