#include "engine/nav/detail/CrowdRest.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine::Detail {
namespace {

// The crowd's overlap correction: each round moves an agent by at most this
// share of the radii of the pair it resolves.
constexpr float PushShare = 0.35f;
// Agents closer than the crowd's own threshold (1e-4 m) are parted sideways
// by this share of their desired velocity.
constexpr float StackedPushShare = 0.01f;
constexpr int PushRounds = 4;
// Room for the rounding of the crowd's own sums, metres.
constexpr float Slack = 0.01f;
// Holding pays once at least one agent in this many stands.
constexpr std::size_t MinRestingShare = 4;

bool Within(float dx, float dz, float distance) {
    return dx * dx + dz * dz <= distance * distance;
}

}  // namespace

float CrowdRest::PushReach(float radius, float maxSpeed, float largestRadius) {
    float round = std::max(PushShare * (radius + largestRadius), StackedPushShare * maxSpeed);
    return static_cast<float>(PushRounds) * round;
}

void CrowdRest::Begin(float deltaTime, std::size_t agents) {
    // Room for the most a step can need, so that steady steps never allocate.
    _items.reserve(agents);
    _touched.reserve(agents);
    _untouched.reserve(agents);
    _buckets.reserve(std::bit_ceil(std::max<std::size_t>(2 * agents, 1)));
    _deltaTime = deltaTime;
    _largestRadius = 0.0f;
    _longestTravel = 0.0f;
    _atRest = 0;
    _items.clear();
}

void CrowdRest::Add(const Agent& agent) {
    float travel = 0.0f;
    if (!agent.AtRest) {
        // The crowd clamps the change of velocity, not the velocity.
        travel = (agent.Speed + agent.MaxAcceleration * _deltaTime) * _deltaTime;
    }
    _largestRadius = std::max(_largestRadius, agent.Radius);
    _longestTravel = std::max(_longestTravel, travel);
    _atRest += agent.AtRest ? 1 : 0;
    _items.push_back({agent.CrowdIndex, agent.X, agent.Z, agent.Radius, travel, agent.MaxSpeed, agent.AtRest,
                      0, 0, -1, false});
}

int CrowdRest::CellOf(float coordinate) const {
    return static_cast<int>(std::floor(coordinate / _cellSize));
}

std::size_t CrowdRest::Bucket(int cellX, int cellZ) const {
    auto hash = (static_cast<unsigned>(cellX) * 73856093u) ^ (static_cast<unsigned>(cellZ) * 19349663u);
    return hash & (_buckets.size() - 1);
}

void CrowdRest::Index() {
    // Cells as wide as two agents can be apart and still touch without a push.
    _cellSize = std::max(2.0f * (_largestRadius + _longestTravel) + Slack, 0.5f);
    _buckets.assign(std::bit_ceil(std::max<std::size_t>(2 * _items.size(), 1)), -1);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        item.CellX = CellOf(item.X);
        item.CellZ = CellOf(item.Z);
        int& head = _buckets[Bucket(item.CellX, item.CellZ)];
        item.Next = head;
        head = static_cast<int>(i);
    }
}

template <class Visit>
void CrowdRest::ForEachNear(std::size_t self, float extent, Visit&& visit) {
    const Item& centre = _items[self];
    const int minX = CellOf(centre.X - extent);
    const int maxX = CellOf(centre.X + extent);
    const int minZ = CellOf(centre.Z - extent);
    const int maxZ = CellOf(centre.Z + extent);
    for (int cellZ = minZ; cellZ <= maxZ; ++cellZ) {
        for (int cellX = minX; cellX <= maxX; ++cellX) {
            for (int j = _buckets[Bucket(cellX, cellZ)]; j >= 0;
                 j = _items[static_cast<std::size_t>(j)].Next) {
                const Item& other = _items[static_cast<std::size_t>(j)];
                if (static_cast<std::size_t>(j) != self && other.CellX == cellX && other.CellZ == cellZ) {
                    visit(static_cast<std::size_t>(j));
                }
            }
        }
    }
}

void CrowdRest::Touch(std::size_t i) {
    if (!_items[i].Touched) {
        _items[i].Touched = true;
        _touched.push_back(i);
    }
}

const std::vector<int>& CrowdRest::Untouched() {
    _untouched.clear();
    if (_atRest == 0 || _atRest * MinRestingShare < _items.size()) {
        return _untouched;
    }
    Index();
    _touched.clear();
    // Pairs that may touch on their own travel.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        const float extent = item.Radius + item.Travel + _largestRadius + _longestTravel + Slack;
        ForEachNear(i, extent, [&](std::size_t j) {
            const Item& other = _items[j];
            if (Within(other.X - item.X, other.Z - item.Z,
                       item.Radius + other.Radius + item.Travel + other.Travel + Slack)) {
                Touch(i);
                Touch(j);
            }
        });
    }
    // Outwards from each agent that may be pushed: as far as a push takes it.
    for (std::size_t k = 0; k < _touched.size(); ++k) {
        const std::size_t i = _touched[k];
        const Item& item = _items[i];
        const float reach = item.Travel + PushReach(item.Radius, item.MaxSpeed, _largestRadius);
        const float extent = item.Radius + reach + _largestRadius + _longestTravel + Slack;
        ForEachNear(i, extent, [&](std::size_t j) {
            const Item& other = _items[j];
            if (!other.Touched && Within(other.X - item.X, other.Z - item.Z,
                                         item.Radius + other.Radius + reach + other.Travel + Slack)) {
                Touch(j);
            }
        });
    }
    for (const Item& item : _items) {
        if (item.AtRest && !item.Touched) {
            _untouched.push_back(item.CrowdIndex);
        }
    }
    return _untouched;
}

}  // namespace Engine::Detail
