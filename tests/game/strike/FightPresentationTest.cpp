// The camera's reactions that are only for show: the jolt of a blast and the
// fight camera. Neither may change what is played.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/strike/StrikeWorld.h"
#include "strike/BlastShake.h"
#include "strike/FightFraming.h"

using namespace Volley;
using StrikeTest::StrikeWorld;
using State = MovementControll::State;
using Engine::Vector3;

namespace {

constexpr int Second = 60;  // frames

const std::vector<Vector3> EnemySpots{{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.5f}};
const std::vector<Vector3> PlayerSpots{{15.0f, 0.0f, 15.0f}, {-15.0f, 0.0f, 15.0f}};

struct ShakeCase {
    const char* Name;
    float Radius;
    float Distance;
    float Expected;
};

class BlastShakeStrengthTest : public testing::TestWithParam<ShakeCase> {};

TEST_P(BlastShakeStrengthTest, FallsWithDistanceAndGrowsWithTheBlastUpToItsFullSize) {
    const ShakeCase& c = GetParam();
    BlastShake::Settings settings{0.4f, 0.6f, 6.0f, 5.0f};
    ExplosionData blast{{0.0f, 0.0f, 0.0f}, c.Radius, 100.0f, 1.0f};
    EXPECT_NEAR(BlastShake::StrengthAt(settings, blast, {c.Distance, 0.0f, 0.0f}), c.Expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlastShakeStrengthTest,
                         testing::Values(ShakeCase{"FullBlastAtTheLens", 6.0f, 0.0f, 0.4f},
                                         // Half-way to the edge of its reach (5 radii = 30 m): a quarter.
                                         ShakeCase{"HalfWayOut", 6.0f, 15.0f, 0.1f},
                                         ShakeCase{"BeyondItsReach", 6.0f, 31.0f, 0.0f},
                                         ShakeCase{"HalfSizeAtTheLens", 3.0f, 0.0f, 0.2f},
                                         ShakeCase{"BiggerThanFullShakesNoHarder", 12.0f, 0.0f, 0.4f},
                                         ShakeCase{"NoRadiusNoShake", 0.0f, 0.0f, 0.0f}),
                         [](const testing::TestParamInfo<ShakeCase>& info) {
                             return std::string(info.param.Name);
                         });

// The strike world with the shake on its rig, wired as the game wires it.
struct ShakenWorld {
    ShakenWorld() {
        world.Services.BindInstance<MovementControll>(*world.Strike);
        shake = &world.Rig().GetGameObject().AddComponent<BlastShake>();
        shake->SetSettings({0.5f, 0.6f, 6.0f, 6.0f});
        shake->Inject(world.Services);
        world.Start(EnemySpots, PlayerSpots);
        world.Frames(3 * Second);  // the camera has reached the start viewpoint
    }

    StrikeWorld world;
    BlastShake* shake = nullptr;
};

TEST(BlastShake, JoltsTheCameraInsideItsRigAndLeavesItAtRest) {
    ShakenWorld shaken;
    ASSERT_EQ(shaken.world.State(), State::CheckTries);
    const Vector3 rest = shaken.world.Eye().LocalPosition();
    shaken.world.Explosions.CreateExplosion({shaken.world.Eye().Position(), 6.0f, 0.0f, 0.0f});
    shaken.world.Frames(3);
    EXPECT_GT(glm::length(shaken.world.Eye().LocalPosition() - rest), 0.01f);
    shaken.world.Frames(Second);
    EXPECT_LT(glm::length(shaken.world.Eye().LocalPosition() - rest), 1e-5f);
}

TEST(BlastShake, KeepsTheCameraStillWhileAMissileIsSteered) {
    ShakenWorld shaken;
    const Vector3 rest = shaken.world.Eye().LocalPosition();
    // Fire is tapped while the camera still shakes from a blast...
    shaken.world.Explosions.CreateExplosion({shaken.world.Eye().Position(), 6.0f, 0.0f, 0.0f});
    shaken.world.Frames(2);
    StrikeTest::Click(*shaken.world.Strike, "Fire");
    ASSERT_EQ(shaken.world.State(), State::Control);
    shaken.world.Frames(1);
    // ...and the flight starts from a still camera, which no blast then moves.
    EXPECT_LT(glm::length(shaken.world.Eye().LocalPosition() - rest), 1e-5f);
    shaken.world.Explosions.CreateExplosion({shaken.world.Eye().Position(), 6.0f, 0.0f, 0.0f});
    shaken.world.Frames(3);
    ASSERT_EQ(shaken.world.State(), State::Control);
    EXPECT_LT(glm::length(shaken.world.Eye().LocalPosition() - rest), 1e-5f);
}

// A view looking straight along +z with a 90° square lens: a point is in
// view when its sideways offset is at most its depth.
FightFraming::Lens SquareLens() {
    FightFraming::Lens lens;
    lens.TanHalfWidth = 1.0f;
    lens.TanHalfHeight = 1.0f;
    return lens;
}

TEST(FightFraming, StandsBackFarEnoughToSeeEveryUnitWithTheMargin) {
    const std::vector<Vector3> units{{-10.0f, 0.0f, 40.0f}, {10.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 60.0f}};
    FightFraming::Settings settings{2.0f, 5.0f, 200.0f, 1.0f};
    Vector3 position;
    ASSERT_TRUE(FightFraming::Fit(
        settings, SquareLens(),
        [&](auto&& visit) {
            for (const Vector3& unit : units) {
                visit(unit);
            }
        },
        position));
    // Centred on the armies, and the outermost units sit exactly at the margin.
    EXPECT_NEAR(position.x, 0.0f, 1e-4f);
    float worst = 0.0f;
    for (const Vector3& unit : units) {
        Vector3 offset = unit - position;
        EXPECT_LE(std::abs(offset.x) + settings.Margin, offset.z + 1e-3f);
        worst = std::max(worst, std::abs(offset.x) + settings.Margin - offset.z);
    }
    EXPECT_NEAR(worst, 0.0f, 1e-3f);
}

TEST(FightFraming, KeepsBetweenItsNearestAndFarthestDistanceAndNeedsSomethingToFrame) {
    FightFraming::Settings settings{1.0f, 8.0f, 30.0f, 1.0f};
    Vector3 position;
    auto one = [](auto&& visit) { visit(Vector3{0.0f, 0.0f, 20.0f}); };
    ASSERT_TRUE(FightFraming::Fit(settings, SquareLens(), one, position));
    EXPECT_NEAR(position.z, 12.0f, 1e-4f);
    auto spread = [](auto&& visit) {
        visit(Vector3{-500.0f, 0.0f, 20.0f});
        visit(Vector3{500.0f, 0.0f, 20.0f});
    };
    ASSERT_TRUE(FightFraming::Fit(settings, SquareLens(), spread, position));
    EXPECT_NEAR(position.z, -10.0f, 1e-4f);
    EXPECT_FALSE(FightFraming::Fit(
        settings, SquareLens(), [](auto&&) {}, position));
}

TEST(FightFraming, FollowsTheArmiesOnlyOnceTheyGoToFight) {
    StrikeWorld world;
    world.Services.BindInstance<MovementControll>(*world.Strike);
    auto& framing = world.Rig().GetGameObject().AddComponent<FightFraming>();
    framing.SetSettings({2.0f, 6.0f, 60.0f, 4.0f});
    framing.Inject(world.Services);
    world.Start({{20.0f, 0.0f, 10.0f}, {22.0f, 0.0f, 10.0f}}, {{20.0f, 0.0f, 4.0f}, {22.0f, 0.0f, 4.0f}}, 10,
                30);
    world.Frames(3 * Second);
    // At the start viewpoint, whatever the armies do.
    EXPECT_NEAR(world.Rig().Position().x, 0.0f, 1e-3f);
    StrikeTest::Click(*world.Strike, "Fight");
    ASSERT_TRUE(world.FrameUntil([&] { return world.State() == State::Fight; }, 10 * Second));
    world.Frames(2 * Second);
    // Slid along the fight viewpoint's line of sight to the centre of who is left.
    Vector3 low{1e9f};
    Vector3 high{-1e9f};
    auto bound = [&](MilitantUnit& unit) {
        low = glm::min(low, unit.GetTransform().Position());
        high = glm::max(high, unit.GetTransform().Position());
    };
    world.Enemy.GetAliveUnits().ForEach(bound);
    world.Player.GetAliveUnits().ForEach(bound);
    Vector3 forward = world.Eye().Rotation() * Engine::Math::Forward;
    Vector3 toArmies = (low + high) * 0.5f - world.Rig().Position();
    Vector3 sideways = toArmies - forward * glm::dot(toArmies, forward);
    EXPECT_GT(world.Rig().Position().x, 15.0f);
    EXPECT_LT(glm::length(sideways), 2.0f);
}

}  // namespace
