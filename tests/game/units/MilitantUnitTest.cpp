/*
 * Drives whole units through their nested states in a simulated world and judges them by three
 * things: the state getters, the calls their presenter recorded and their transform. A unit test
 * places units, calls StartBehaviour, then provokes a change with a waypoint, the missile, a fight
 * or a death. Changes of state caused by a direct call are checked at once, with no frame in
 * between, while walking, turning and timers need World::Run, RunUntil or App.RunFrame first. The
 * last test needs no unit, only a state machine over the same State values.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/DelegateStateMachine.h"
#include "framework/InvalidOperationMessage.h"
#include "game/units/UnitList.h"
#include "game/units/UnitsTestWorld.h"

using namespace Volley;
using UnitsTest::World;
using State = MilitantUnit::State;

namespace {

// Differs from the second explosion of the kill test in its point and in the two values after it,
// so a presenter given the later data would fail the comparison.
const ExplosionData Blast{{1.0f, 0.0f, 1.0f}, 6.0f, 300.0f, 1.0f};
using Calls = std::vector<std::string>;

}  // namespace

TEST(MilitantUnit, WithoutARouteItWaitsOnItsSpotFacingItsPlacedRotation) {
    World world;
    auto& unit = world.AddUnit({2.0f, 0.0f, 3.0f}, 60.0f);
    unit.StartBehaviour();
    EXPECT_EQ(unit.LifeState(), State::Alive);
    EXPECT_EQ(unit.BehaviourState(), State::Patrol);
    EXPECT_EQ(unit.PatrolState(), State::Wait);
    // The walking call leads although there is no route, and all three calls are present before
    // this test has run a frame: StartBehaviour enters walking, finds the unit already on its spot
    // and passes on to Wait within the same call.
    EXPECT_EQ(World::PresenterOf(unit).Calls, (Calls{"PlayWalking", "RotateTo", "PlayIdle"}));
    world.Run(0.5f);
    EXPECT_EQ(unit.PatrolState(), State::Wait);
    // Measuring the angle between the two rotations allows for the small error a finished turn may
    // leave, which comparing quaternions would not.
    EXPECT_LT(Engine::Math::Angle(unit.GetTransform().Rotation(), Engine::Math::Euler(0.0f, 60.0f, 0.0f)),
              0.5f);
}

TEST(MilitantUnit, ANewWaypointSendsItWalkingAtPatrolSpeedAndItWaitsOnArrival) {
    World world;
    auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f});
    unit.StartBehaviour();
    unit.Patrol().SetWaypoint(Waypoint({6.0f, 0.0f, 0.0f}, Engine::Math::Euler(0.0f, -90.0f, 0.0f)));
    // No frame has run since SetWaypoint, so the waypoint must be tested and the state changed
    // inside that call.
    EXPECT_EQ(unit.PatrolState(), State::Walking);
    EXPECT_EQ(unit.Agent().Speed(), UnitsTest::Rifleman().PatrolMoveSpeed());
    ASSERT_TRUE(world.RunUntil([&] { return unit.PatrolState() == State::Wait; }, 5.0f));
    // Arrival means coming within the stopping distance, not standing on the exact point, hence an
    // upper bound.
    EXPECT_LE(UnitsTest::GroundDistance(unit.GetTransform().Position(), {6.0f, 0.0f, 0.0f}),
              UnitsTest::StoppingDistance);
    // The turn to the waypoint's rotation belongs to arriving and takes frames of its own, so the
    // facing is read half a second later.
    world.Run(0.5f);
    EXPECT_LT(Engine::Math::Angle(unit.GetTransform().Rotation(), Engine::Math::Euler(0.0f, -90.0f, 0.0f)),
              0.5f);
}

TEST(MilitantUnit, APanicRunsFromTheMissileForExactlyThePanicDurationOfGameTime) {
    World world;
    auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f});
    unit.StartBehaviour();
    // The missile stands at z = -2, behind the unit, so fleeing has to raise z; the position check
    // further down relies on that sign. It is placed before it is activated, so the first frame
    // that sees it active sees it here.
    world.Missile->SetPosition({0.0f, 2.0f, -2.0f});
    world.Missile->SetActive(true);
    world.App.RunFrame();
    ASSERT_EQ(unit.BehaviourState(), State::Panic);
    EXPECT_EQ(World::PresenterOf(unit).Last(), "PlayRunning");
    EXPECT_EQ(unit.Agent().Speed(), UnitsTest::Rifleman().PanicMoveSpeed());
    world.Missile->SetActive(false);  // the run point is chosen once; nothing checks the missile again
    // Taken after the frame in which the panic began, so the measured span starts from that
    // frame's time.
    double entered = world.App.GetTime().GameTime();
    ASSERT_TRUE(world.RunUntil([&] { return unit.BehaviourState() != State::Panic; }, 5.0f));
    // The exit can only be noticed on a frame boundary, so the span may miss the configured
    // duration by one frame; the extra 1e-4 covers float rounding.
    EXPECT_NEAR(world.App.GetTime().GameTime() - entered, UnitsTest::Rifleman().PanicDuration(),
                UnitsTest::Frame + 1e-4f);
    EXPECT_GT(unit.GetTransform().Position().z, 1.0f);  // it ran away from the missile
    EXPECT_EQ(unit.BehaviourState(), State::Patrol);
    // The flight carried the unit off its waypoint, so patrol resumes with walking instead of
    // Wait.
    EXPECT_EQ(unit.PatrolState(), State::Walking);  // back to its unchanged waypoint
    EXPECT_EQ(unit.Agent().Speed(), UnitsTest::Rifleman().PatrolMoveSpeed());
}

TEST(MilitantUnit, AKindThatIgnoresPanicNeverPanics) {
    const UnitConfig fearless(3.0f, 6.0f, 0.2f, 2.0f, 5, 10, true);
    World world;
    auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f}, 0.0f, fearless);
    unit.StartBehaviour();
    world.Missile->SetActive(true);
    for (float t = 0.0f; t < 1.0f; t += UnitsTest::Frame) {
        // Moving the missile onto the unit before each frame rules out distance as the reason it
        // stays calm.
        world.Missile->SetPosition(unit.GetTransform().Position());
        world.App.RunFrame();
        ASSERT_EQ(unit.BehaviourState(), State::Patrol);
    }
}

TEST(MilitantUnit, AnExplosionInAnyStateKillsAndPlaysTheExplosionWithTheFirstData) {
    struct Case {
        const char* Name;
        State Behaviour;
        State Patrol;
    };
    const Case cases[] = {
        {"Wait", State::Patrol, State::Wait},
        {"Walking", State::Patrol, State::Walking},
        {"Panic", State::Panic, State::Walking},
        {"Fight", State::Fight, State::Wait},
    };
    for (const auto& c : cases) {
        World world;
        auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f});
        auto& enemy = world.AddUnit({10.0f, 0.0f, 0.0f});
        // Declared after the world, so the list is destroyed before the units it points to.
        UnitsTest::UnitList enemies{&enemy};
        unit.StartBehaviour();
        // Patrol is an input here: the Panic case also gets a waypoint, and is therefore on its
        // way somewhere when the missile appears.
        if (c.Patrol == State::Walking) {
            unit.Patrol().SetWaypoint(Waypoint({8.0f, 0.0f, 8.0f}));
        }
        if (c.Behaviour == State::Panic) {
            world.Missile->SetActive(true);
            world.App.RunFrame();
        }
        if (c.Behaviour == State::Fight) {
            unit.Fighter().StartFight(UnitSequence(enemies), 3.0f);
        }
        ASSERT_EQ(unit.BehaviourState(), c.Behaviour) << c.Name;
        unit.Explode(Blast);
        // The first explosion has already settled the death, so neither this one nor the Dead call
        // after it may replace the data or start another animation.
        unit.Explode(ExplosionData{{5.0f, 5.0f, 5.0f}, 1.0f, 1.0f, 1.0f});
        unit.Dead();
        EXPECT_EQ(unit.LifeState(), State::Dead) << c.Name;
        EXPECT_FALSE(unit.Agent().Enabled()) << c.Name;
        auto& presenter = World::PresenterOf(unit);
        EXPECT_EQ(presenter.Last(), "PlayExplode") << c.Name;
        // The sum counts both kinds of death animation. Being 1 while the last call is PlayExplode
        // means that PlayDeath never played and the explosion played once.
        EXPECT_EQ(presenter.CountOf("PlayExplode") + presenter.CountOf("PlayDeath"), 1) << c.Name;
        EXPECT_EQ(presenter.Exploded, Blast) << c.Name;
        // Dying must also end the watch on the waypoint, which turns this false even in the Wait
        // case, where the unit was standing on its point.
        EXPECT_FALSE(unit.Patrol().IsOnPoint().Value()) << c.Name;
    }
}

TEST(MilitantUnit, AKillPlaysTheDeathAndEndsTheTurnUnderWay) {
    World world;
    auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f}, 0.0f);
    unit.StartBehaviour();
    // A waypoint 0.1 m away needs no walk, and 170 degrees make a turn long enough to still be
    // running when the unit is killed.
    unit.Patrol().SetWaypoint(Waypoint({0.1f, 0.0f, 0.0f}, Engine::Math::Euler(0.0f, 170.0f, 0.0f)));
    auto& presenter = World::PresenterOf(unit);
    ASSERT_TRUE(presenter.LastTurn.IsActive());
    unit.Dead();
    EXPECT_FALSE(presenter.LastTurn.IsActive());  // killed by leaving the state, before PlayDeath
    EXPECT_EQ(presenter.Last(), "PlayDeath");
    // Captured right after the kill: exact equality half a second later holds only if no tween
    // went on writing the rotation.
    Engine::Quaternion standing = unit.GetTransform().Rotation();
    world.Run(0.5f);
    EXPECT_EQ(unit.GetTransform().Rotation(), standing);
}

TEST(MilitantUnit, AfterTheFightDurationItIdlesButStillTurnsToEveryNewTarget) {
    World world;
    auto& unit = world.AddUnit({0.0f, 0.0f, 0.0f});
    auto& first = world.AddUnit({10.0f, 0.0f, 0.0f}, 0.0f, UnitsTest::Rifleman(), "First");
    auto& second = world.AddUnit({-10.0f, 0.0f, 0.0f}, 0.0f, UnitsTest::Rifleman(), "Second");
    UnitsTest::UnitList enemies{&first};
    unit.StartBehaviour();
    unit.Fighter().StartFight(UnitSequence(enemies), 1.0f);
    auto& presenter = World::PresenterOf(unit);
    EXPECT_EQ(unit.BehaviourState(), State::Fight);
    EXPECT_FALSE(unit.Agent().Enabled());
    unit.Fighter().UpdateTarget();
    // 1.1 s outlasts the fight duration of 1 s, so the shooting has stopped before the second
    // target is offered.
    world.Run(1.1f);
    enemies = {&second};
    unit.Fighter().UpdateTarget();
    unit.Fighter().UpdateTarget();  // the same target again: no new turn
    enemies.clear();
    unit.Fighter().UpdateTarget();  // no target: ignored
    // Skips the three calls StartBehaviour makes (walking, turn, idle), which leaves just those of
    // the fight.
    std::vector<std::string> fight(presenter.Calls.begin() + 3, presenter.Calls.end());
    // The turn to Second comes after PlayIdle with no further PlayShooting: a unit whose fight
    // time is over follows targets but does not fire again.
    EXPECT_EQ(fight, (Calls{"RotateTo", "PlayShooting", "RotateShootTarget First", "StopShooting", "PlayIdle",
                            "RotateShootTarget Second"}));
    EXPECT_EQ(unit.BehaviourState(), State::Fight);
}

TEST(MilitantUnit, AnUnreachableWaypointIsReplacedByThePathsEndAndCountsAsArrived) {
    // Two islands: the waypoint lies on the other one.
    Engine::NavMeshBuildInput islands;
    // Each plane is 10 m wide about its centre, so the islands span x from -15 to -5 and from 5 to
    // 15. The unit starts at -12 and can get no nearer to its waypoint at 10 than the edge at
    // about -5.
    islands.AddGroundPlane({-10.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
    islands.AddGroundPlane({10.0f, 0.0f, 0.0f}, 10.0f, 10.0f);
    World world(islands);
    auto& unit = world.AddUnit({-12.0f, 0.0f, 0.0f}, 0.0f);
    unit.StartBehaviour();
    Engine::Quaternion facing = Engine::Math::Euler(0.0f, 45.0f, 0.0f);
    unit.Patrol().SetWaypoint(Waypoint({10.0f, 0.0f, 0.0f}, facing));
    ASSERT_TRUE(world.RunUntil([&] { return unit.PatrolState() == State::Wait; }, 10.0f));
    const Waypoint& waypoint = unit.Patrol().Waypoint().Value();
    EXPECT_LT(waypoint.Position.x, -4.0f);  // the near island's edge
    // Only the position gives way to the path's end; the facing that was asked for stays.
    EXPECT_EQ(waypoint.Rotation, facing);
    EXPECT_TRUE(unit.Patrol().IsOnPoint().Value());
}

TEST(MilitantUnit, StateMachineMessagesNameTheUnitsStates) {
    const std::pair<State, const char*> names[] = {
        {State::Alive, "Alive"}, {State::Dead, "Dead"},   {State::Patrol, "Patrol"},
        {State::Wait, "Wait"},   {State::Panic, "Panic"}, {State::Walking, "Walking"},
        {State::Fight, "Fight"},
    };
    for (const auto& [state, name] : names) {
        // A new machine holds no states, so StartFrom fails for each key and the message has to
        // spell that key's name.
        auto machine = Gantry::DelegateStateMachine<State>::Create();
        // The init-capture gives the lambda its own copy of the key, because before C++20 a
        // structured binding could not be captured directly.
        EXPECT_EQ(InvalidOperationMessage([&, state = state] { machine->StartFrom(state); }),
                  std::string("The state with key ") + name + " doesn't exist");
    }
}
