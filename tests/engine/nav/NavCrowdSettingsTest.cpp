#include "engine/nav/NavCrowdSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/nav/NavTestWorld.h"

namespace {

using Engine::NavCrowdSettings;
using Engine::NavMeshAgent;
using Engine::Vector3;
using NavTest::World;

// --- Standing agents left out of a step ------------------------------------

// A crowd whose agents are placed and sent off by `script` at given frames.
struct CrowdScript {
    std::function<void(World&, std::vector<NavMeshAgent*>&)> Place;
    std::function<void(int frame, std::vector<NavMeshAgent*>&)> Order;
};

struct HoldCase {
    const char* Name;
    CrowdScript Script;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.Name;
}

// Every agent's position after every frame.
std::vector<Vector3> PlayCrowd(const CrowdScript& scene, bool hold, float delta) {
    NavCrowdSettings crowd;
    crowd.HoldStillAgents = hold;
    World world(NavTest::Field(), crowd);
    std::vector<NavMeshAgent*> agents;
    scene.Place(world, agents);
    std::vector<Vector3> track;
    for (int frame = 0; frame < 420; ++frame) {
        scene.Order(frame, agents);
        world.Step(delta);
        for (const NavMeshAgent* agent : agents) {
            track.push_back(agent->GetTransform().Position());
        }
    }
    return track;
}

void PlaceBlock(World& world, std::vector<NavMeshAgent*>& agents, Vector3 corner, int columns, int rows,
                float spacing, float radius) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            NavMeshAgent& agent = world.AddAgent(corner + Vector3(spacing * column, 0.0f, spacing * row));
            agent.SetRadius(radius);
            agent.SetStoppingDistance(0.1f);
            agents.push_back(&agent);
        }
    }
}

class NavCrowdHoldTest : public testing::TestWithParam<HoldCase> {};

// Leaving standing agents out is only an economy: the crowd must move every
// agent exactly as it does when it steps them all.
TEST_P(NavCrowdHoldTest, MovesEveryAgentExactlyAsAFullStepDoes) {
    const CrowdScript& scene = GetParam().Script;
    for (float delta : {NavTest::Frame, 1.0f / 6.0f}) {
        std::vector<Vector3> full = PlayCrowd(scene, false, delta);
        std::vector<Vector3> held = PlayCrowd(scene, true, delta);
        ASSERT_EQ(full.size(), held.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            ASSERT_EQ(full[i], held[i]) << "sample " << i << " at frame delta " << delta;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    CrowdScripts, NavCrowdHoldTest,
    testing::Values(
        // A standing block with walkers sent into its middle: on their last
        // metres they stop steering round it and shove the soldiers they
        // meet, and those shove their neighbours.
        HoldCase{"walkers push into a standing block",
                 {[](World& world, std::vector<NavMeshAgent*>& agents) {
                      PlaceBlock(world, agents, {-1.5f, 0.0f, -1.5f}, 5, 5, 0.75f, 0.35f);
                      agents.push_back(&world.AddAgent({-12.0f, 0.0f, -0.2f}));
                      agents.push_back(&world.AddAgent({0.3f, 0.0f, 12.0f}));
                      agents.push_back(&world.AddAgent({10.0f, 0.0f, -9.0f}));
                  },
                  [](int frame, std::vector<NavMeshAgent*>& agents) {
                      if (frame == 0) {
                          agents[agents.size() - 3]->SetDestination({0.0f, 0.0f, 0.0f});
                          agents[agents.size() - 2]->SetDestination({0.4f, 0.0f, 0.8f});
                      }
                      if (frame == 120) {
                          agents.back()->SetDestination({-0.8f, 0.0f, -0.4f});
                      }
                  }}},
        // Two blocks: one waits far from everything, the other walks off to
        // slots beside it, arrives agent by agent and stands.
        HoldCase{"a block arrives beside another that waits",
                 {[](World& world, std::vector<NavMeshAgent*>& agents) {
                      PlaceBlock(world, agents, {5.0f, 0.0f, 5.0f}, 4, 4, 1.5f, 0.35f);
                      PlaceBlock(world, agents, {-15.0f, 0.0f, -15.0f}, 4, 4, 1.5f, 0.35f);
                  },
                  [](int frame, std::vector<NavMeshAgent*>& agents) {
                      if (frame != 0) {
                          return;
                      }
                      for (std::size_t i = 16; i < agents.size(); ++i) {
                          float column = static_cast<float>(i % 4);
                          float row = static_cast<float>((i - 16) / 4);
                          agents[i]->SetDestination({-1.0f + 1.2f * column, 0.0f, 5.0f + 1.2f * row});
                      }
                  }}},
        // A tank among soldiers, and a squad that stands, then walks on.
        HoldCase{"a tank rolls past a squad that stands and moves on",
                 {[](World& world, std::vector<NavMeshAgent*>& agents) {
                      PlaceBlock(world, agents, {0.0f, 0.0f, 0.0f}, 3, 3, 1.2f, 0.35f);
                      NavMeshAgent& tank = world.AddAgent({-10.0f, 0.0f, 3.0f});
                      tank.SetRadius(1.6f);
                      tank.SetSpeed(1.6f);
                      agents.push_back(&tank);
                  },
                  [](int frame, std::vector<NavMeshAgent*>& agents) {
                      if (frame == 0) {
                          agents.back()->SetDestination({10.0f, 0.0f, 3.0f});
                      }
                      if (frame == 240) {
                          for (std::size_t i = 0; i + 1 < agents.size(); ++i) {
                              agents[i]->SetDestination(agents[i]->GetTransform().Position() +
                                                        Vector3(0.0f, 0.0f, -6.0f));
                          }
                      }
                  }}}));

}  // namespace
