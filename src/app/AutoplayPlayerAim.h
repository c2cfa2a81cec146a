#pragma once
// How the built-in player weighs a strike: a snapshot of what it sees (the
// living units of both sides with their prices as the banners show them, and
// the explosive props that have not been set off yet), and the value of a
// blast at any point: the price of the enemy units it destroys minus the
// weighted price of the player's own units it would take with it. A barrel or
// fuel tank inside a blast sets off its own blast, and so on down the chain.
//
// Nothing here touches the scene, so the weighing can be tested on its own;
// AutoplayPlayer fills the snapshot and asks for the best point.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Volley {

class AutoplayPlayerAim final {
public:
    // An own unit lost weighs this many times an enemy of the same price.
    static constexpr float OwnUnitWeight = 3.0f;
    // Own units this far outside a blast still count as hit: they move while
    // the missile flies.
    static constexpr float OwnSafetyMargin = 2.5f;
    // Enemies count when they stand within this share of a blast's radius:
    // those at the very edge may have walked out by the time it goes off.
    static constexpr float EnemyReach = 0.9f;

    struct Strike {
        Engine::Vector3 Point{0.0f};
        // Enemy value destroyed minus the weighted value of own units lost.
        float Score = 0.0f;
        float EnemyValue = 0.0f;
        float OwnValue = 0.0f;
    };

    void Clear();
    // `size`: how far the unit's body reaches from its position sideways, in
    // metres (a tank's hull is hit well away from its middle).
    void AddEnemy(const Engine::Vector3& position, float value, float size = 0.0f);
    void AddOwn(const Engine::Vector3& position, float value, float size = 0.0f);
    // An explosive prop that is still intact, with the radius of its own blast.
    void AddExplodable(const Engine::Vector3& position, float radius);

    // The strike of a blast of `radius` at `point`, the chain it sets off included.
    Strike Evaluate(const Engine::Vector3& point, float radius) const;

    // The worst strike a missile flying from `from` to `to` could make by
    // clipping a unit on the way: a blast at any unit, of either side, that
    // stands within `clearance` of the line (units flee from a missile
    // flying low over them, and step into its way). The strike at `to`
    // itself when no unit is that close.
    Strike WorstClip(const Engine::Vector3& from, const Engine::Vector3& to, float radius,
                     float clearance) const;

    // The points worth trying for a blast of `radius`, best first: every enemy,
    // the middle of the enemies around each, every explosive prop, each of
    // these pushed away from own units that would be caught, and `keep` (the
    // point aimed at so far) if given.
    void Candidates(float radius, std::vector<Strike>& out, const Engine::Vector3* keep = nullptr) const;

private:
    struct Seen {
        Engine::Vector3 Position{0.0f};
        float Value = 0.0f;
        float Size = 0.0f;
    };
    struct Explodable {
        Engine::Vector3 Position{0.0f};
        float Radius = 0.0f;
    };
    struct Blast {
        Engine::Vector3 Point{0.0f};
        float Radius = 0.0f;
    };

    // A unit's place in a grid of squares on the ground, sorted by square,
    // so that a blast looks only at the units near it.
    struct Cell {
        uint32_t Key = 0;
        uint32_t Index = 0;
    };

    void AddCandidate(const Engine::Vector3& point, float radius, std::vector<Strike>& out) const;
    void Index() const;
    template <class T>
    static void IndexInto(const std::vector<T>& things, std::vector<Cell>& cells);
    // Calls `visit(index)` for every unit of `cells` whose square lies within
    // `reach` of `point` sideways (and a few beyond: callers check the distance).
    template <class F>
    static void ForNear(const std::vector<Cell>& cells, const Engine::Vector3& point, float reach, F&& visit);

    std::vector<Seen> _enemies;
    std::vector<Seen> _own;
    std::vector<Explodable> _explodables;
    float _largestEnemy = 0.0f;
    float _largestOwn = 0.0f;
    mutable bool _indexed = false;
    mutable std::vector<Cell> _enemyCells;
    mutable std::vector<Cell> _ownCells;
    mutable std::vector<Cell> _explodableCells;
    // Scratch space of Evaluate, kept to spare allocations between frames.
    mutable std::vector<Blast> _blasts;
    mutable std::vector<char> _set;
    // A unit already counted by this evaluation carries its number.
    mutable std::vector<uint32_t> _enemyStamps;
    mutable std::vector<uint32_t> _ownStamps;
    mutable uint32_t _stamp = 0;
};

}  // namespace Volley
