/*
 * Feeds small hand-placed crowds to CrowdRest and checks which standing agents it reports as out
 * of reach of any push during one step. Each case goes through Begin with the step length and
 * crowd size, one Add per agent, then Untouched, and the returned ids are compared with the
 * expected ones. Distances are built from the same radii, speed and acceleration the agents are
 * given, so cases can sit just inside or just outside contact.
 */
#include "engine/nav/detail/CrowdRest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

using Engine::Detail::CrowdRest;

constexpr float RestStep = 1.0f / 60.0f;
constexpr float SoldierRadius = 0.35f;
constexpr float TankRadius = 1.6f;
constexpr float WalkAcceleration = 8.0f;
constexpr float WalkSpeed = 2.0f;

// One crowd agent as the step starts.
struct Placed {
    float X, Z, Radius;
    float Speed;  // m/s
    bool AtRest;
};

// How far apart two agents at rest and in motion may stand before the
// mover's own travel in one step could bring them into contact.
float TravelContact(float standing, float moving, float velocity) {
    // The mover is taken at the speed it could have by the end of the step. For two soldiers and a
    // walker at 2 m/s that is 0.7 + (2 + 8/60)/60, about 0.736 m.
    return standing + moving + (velocity + WalkAcceleration * RestStep) * RestStep;
}

struct RestCase {
    const char* Name;
    std::vector<Placed> Agents;
    // Must be in ascending order, because the result is sorted before it is compared.
    std::vector<int> Untouched;  // indices into Agents
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print a failing case as
// raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.Name;
}

class CrowdRestTest : public testing::TestWithParam<RestCase> {};

TEST_P(CrowdRestTest, NamesTheStandingAgentsNothingCanTouchInTheStep) {
    const RestCase& c = GetParam();
    CrowdRest rest;
    rest.Begin(RestStep, c.Agents.size());
    for (std::size_t i = 0; i < c.Agents.size(); ++i) {
        const Placed& placed = c.Agents[i];
        // The id handed over is the agent's index, which lets the result be compared directly with
        // the case's indices. Standing agents get the same acceleration and top speed as walkers.
        rest.Add({static_cast<int>(i), placed.X, placed.Z, placed.Radius, placed.Speed, WalkAcceleration,
                  WalkSpeed, placed.AtRest});
    }
    std::vector<int> untouched = rest.Untouched();
    std::sort(untouched.begin(), untouched.end());
    EXPECT_EQ(untouched, c.Untouched);
}

const float NearMiss = TravelContact(SoldierRadius, SoldierRadius, WalkSpeed);
const float SoldierPush = CrowdRest::PushReach(SoldierRadius, WalkSpeed, SoldierRadius);

// The near cases straddle the contact distance of about 0.736 m: at 0.756 m the soldier is named,
// at 0.731 m it is not. Naming one agent out of four is still expected, but in the last case one
// out of six gives an empty list, although the nearest walker is 30 m away.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdRestTest,
    testing::Values(
        RestCase{"a walker far away touches nobody",
                 {{0, 0, SoldierRadius, 0, true}, {10, 0, SoldierRadius, WalkSpeed, false}},
                 {0}},
        RestCase{"a walker just beyond its own step's reach",
                 {{0, 0, SoldierRadius, 0, true}, {NearMiss + 0.02f, 0, SoldierRadius, WalkSpeed, false}},
                 {0}},
        RestCase{"a walker within its own step's reach may push",
                 {{0, 0, SoldierRadius, 0, true}, {NearMiss - 0.005f, 0, SoldierRadius, WalkSpeed, false}},
                 {}},
        // The walker may push the first, which may then push the second;
        // the third is beyond what a push carries.
        RestCase{"a push carries on to what the pushed agent can reach",
                 {{-NearMiss + 0.005f, 0, SoldierRadius, WalkSpeed, false},
                  {0, 0, SoldierRadius, 0, true},
                  {2 * SoldierRadius + SoldierPush - 0.01f, 0, SoldierRadius, 0, true},
                  {2 * SoldierRadius + SoldierPush + 3.0f, 0, SoldierRadius, 0, true}},
                 {3}},
        RestCase{"standing agents that overlap push each other apart",
                 {{0, 0, SoldierRadius, 0, true},
                  {0.5f, 0, SoldierRadius, 0, true},
                  {5, 0, SoldierRadius, 0, true}},
                 {2}},
        RestCase{"a tank's push reaches further than a soldier's",
                 {{0, 0, TankRadius, WalkSpeed, false},
                  {TankRadius + SoldierRadius + 0.01f, 0, SoldierRadius, 0, true},
                  {TankRadius + SoldierRadius + CrowdRest::PushReach(SoldierRadius, 0.0f, TankRadius), 0,
                   SoldierRadius, 0, true},
                  {40, 0, SoldierRadius, 0, true}},
                 {3}},
        // Holding a few costs more than it saves.
        RestCase{"with too few standing, none is named",
                 {{0, 0, SoldierRadius, 0, true},
                  {30, 0, SoldierRadius, WalkSpeed, false},
                  {35, 0, SoldierRadius, WalkSpeed, false},
                  {40, 0, SoldierRadius, WalkSpeed, false},
                  {45, 0, SoldierRadius, WalkSpeed, false},
                  {50, 0, SoldierRadius, WalkSpeed, false}},
                 {}}));

}  // namespace
