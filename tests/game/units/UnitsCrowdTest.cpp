#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/units/UnitsTestWorld.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/UnitsSquad.h"
#include "units/UnitsWaypoint.h"

using namespace Volley;
using Engine::Vector3;
using UnitsTest::World;

namespace {

// Squads of twelve shuttling between two stops: two on the diagonals of an X,
// one along z through its middle, so all three meet there on every leg.
struct CrowdWorld : World {
    // The shipped infantry's agent radius and the shipped formations' spacing
    // and noise; the far stop faces the other way, so every squad also
    // re-forms through itself.
    static constexpr float Radius = 0.35f;
    static constexpr float Spread = 2.0f;
    static constexpr float FarYaw = 180.0f;

    struct Member {
        MilitantUnit* Unit;
        Vector3 Target{0.0f};
        float Closest = 0.0f;
        float StuckFor = 0.0f;
    };

    float Spacing = Spread;

    UnitsWaypoint& AddStop(const Vector3& center, float yaw) {
        auto& object = App.GetScene().CreateGameObject("Stop");
        object.GetTransform().SetPositionAndRotation(center, Engine::Math::Euler(0.0f, yaw, 0.0f));
        auto& stop = object.AddComponent<UnitsWaypoint>();
        stop.SetWaitDuration(0.2f);
        auto& square = stop.FormationAs<DynamicSquareUnitsFormation>();
        square.CenterPoint = &object.GetTransform();
        square.MinMaxRotationAngle = {0.0f, 0.0f};
        square.NoiseSpread = Spacing;
        square.Noise = 0.3f;
        return stop;
    }

    void AddSquad(const Vector3& from, const Vector3& to, int size) {
        AddSquad(from, {&AddStop(from, 0.0f), &AddStop(to, FarYaw)}, size);
    }

    void AddSquad(const Vector3& from, std::vector<UnitsWaypoint*> stops, int size) {
        UnitsSquad::Data data;
        for (int i = 0; i < size; ++i) {
            Vector3 offset{Spacing * (static_cast<float>(i % 4) - 1.5f), 0.0f,
                           Spacing * (static_cast<float>(i / 4) - 1.0f)};
            MilitantUnit& unit = AddUnit(from + offset);
            unit.Agent().SetRadius(Radius);
            Members.push_back({&unit});
            data.Units.emplace_back(unit);
        }
        data.Points = std::move(stops);
        Squads.push_back(std::make_unique<UnitsSquad>(App.Context(), std::move(data)));
    }

    // One frame. A unit makes progress by standing on its point or by coming
    // 0.25 m closer to its waypoint than it has been since the waypoint came.
    void Step() {
        App.RunFrame();
        for (Member& member : Members) {
            const Waypoint& waypoint = member.Unit->Patrol().Waypoint().Value();
            float distance =
                UnitsTest::GroundDistance(member.Unit->GetTransform().Position(), waypoint.Position);
            if (waypoint.Position != member.Target) {
                member.Target = waypoint.Position;
                member.Closest = distance;
            }
            if (member.Unit->Patrol().IsOnPoint().Value() || distance < member.Closest - 0.25f) {
                member.Closest = std::min(member.Closest, distance);
                member.StuckFor = 0.0f;
            } else {
                member.StuckFor += UnitsTest::Frame;
            }
            LongestStuck = std::max(LongestStuck, member.StuckFor);
        }
    }

    // Runs for `seconds` of game time and counts, per squad, how often it
    // entered Wait at a stop.
    std::vector<int> StopsReached(float seconds) {
        for (auto& squad : Squads) {
            squad->StartBehaviour();
        }
        std::vector<int> reached(Squads.size(), 0);
        std::vector<UnitsSquad::SquadState> previous(Squads.size(), UnitsSquad::SquadState::Walk);
        for (float t = 0.0f; t < seconds; t += UnitsTest::Frame) {
            Step();
            for (std::size_t s = 0; s < Squads.size(); ++s) {
                UnitsSquad::SquadState state = Squads[s]->RouteState();
                reached[s] += state == UnitsSquad::SquadState::Wait && previous[s] != state ? 1 : 0;
                previous[s] = state;
            }
        }
        return reached;
    }

    std::vector<std::unique_ptr<UnitsSquad>> Squads;
    std::vector<Member> Members;
    float LongestStuck = 0.0f;
};

}  // namespace

TEST(UnitsCrowd, DenseSquadsCrossingEachOtherKeepWalking) {
    CrowdWorld world;
    world.AddSquad({-12.0f, 0.0f, -6.0f}, {12.0f, 0.0f, 6.0f}, 12);
    world.AddSquad({12.0f, 0.0f, -6.0f}, {-12.0f, 0.0f, 6.0f}, 12);
    world.AddSquad({0.0f, 0.0f, -16.0f}, {0.0f, 0.0f, 16.0f}, 12);
    const std::vector<int> stopsReached = world.StopsReached(60.0f);
    EXPECT_LT(world.LongestStuck, 5.0f);
    // A leg is about 27 m at 3 m/s: a squad that keeps going reaches a stop every 10 to 15 s.
    for (std::size_t s = 0; s < world.Squads.size(); ++s) {
        EXPECT_GE(stopsReached[s], 3) << "squad " << s;
    }
}

// Tight formations that turn round at every stop: a unit whose slot lies inside
// the formation must not be walled in by squad mates already on theirs.
TEST(UnitsCrowd, TightFormationsReformThroughThemselves) {
    for (float spacing : {1.8f, 1.4f, 1.0f}) {
        CrowdWorld world;
        world.Spacing = spacing;
        world.AddSquad({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 16);
        const std::vector<int> stopsReached = world.StopsReached(60.0f);
        EXPECT_GE(stopsReached[0], 3) << "spacing " << spacing;
    }
}

// Two squads whose routes meet at a shared stop stand on each other's slots;
// neither may wait there for ever.
TEST(UnitsCrowd, SquadsSharingAStopDoNotWaitOnEachOther) {
    CrowdWorld world;
    UnitsWaypoint& shared = world.AddStop({0.0f, 0.0f, 0.0f}, 0.0f);
    world.AddSquad({-14.0f, 0.0f, 0.0f}, {&world.AddStop({-14.0f, 0.0f, 0.0f}, 90.0f), &shared}, 12);
    world.AddSquad({14.0f, 0.0f, 0.0f}, {&world.AddStop({14.0f, 0.0f, 0.0f}, -90.0f), &shared}, 12);
    const std::vector<int> stopsReached = world.StopsReached(60.0f);
    for (std::size_t s = 0; s < stopsReached.size(); ++s) {
        EXPECT_GE(stopsReached[s], 3) << "squad " << s;
    }
}
