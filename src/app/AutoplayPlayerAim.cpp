#include "app/AutoplayPlayerAim.h"

#include <algorithm>
#include <cmath>

namespace Volley {
namespace {

using Engine::Vector3;

// A prop's collider reaches this far beyond its origin.
constexpr float PropReach = 0.3f;
// Height of a unit's body centre above its feet, in metres.
constexpr float BodyHeight = 0.9f;
// Side of a square of the grid the units are sorted into, in metres.
constexpr float CellSize = 4.0f;
// Squares from the middle of the grid to its edge, each way.
constexpr int GridHalf = 30000;
// How many times a candidate is pushed away from own units.
constexpr int PushSteps = 3;

float Distance(const Vector3& a, const Vector3& b) {
    return Engine::Math::Distance(a, b);
}

int CellOf(float metres) {
    const float cell = std::floor(metres / CellSize);
    return static_cast<int>(std::clamp(cell, static_cast<float>(-GridHalf), static_cast<float>(GridHalf)));
}

uint32_t KeyOf(int x, int z) {
    return (static_cast<uint32_t>(x + GridHalf) << 16) | static_cast<uint32_t>(z + GridHalf);
}

}  // namespace

void AutoplayPlayerAim::Clear() {
    _enemies.clear();
    _own.clear();
    _explodables.clear();
    _largestEnemy = 0.0f;
    _largestOwn = 0.0f;
    _indexed = false;
}

void AutoplayPlayerAim::AddEnemy(const Vector3& position, float value, float size) {
    _enemies.push_back({position, value, size});
    _largestEnemy = std::max(_largestEnemy, size);
    _indexed = false;
}

void AutoplayPlayerAim::AddOwn(const Vector3& position, float value, float size) {
    _own.push_back({position, value, size});
    _largestOwn = std::max(_largestOwn, size);
    _indexed = false;
}

template <class T>
void AutoplayPlayerAim::IndexInto(const std::vector<T>& things, std::vector<Cell>& cells) {
    cells.clear();
    for (size_t i = 0; i < things.size(); ++i) {
        cells.push_back(
            {KeyOf(CellOf(things[i].Position.x), CellOf(things[i].Position.z)), static_cast<uint32_t>(i)});
    }
    // In place, and by index within a square, so that every run visits units in one order.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index;
    });
}

void AutoplayPlayerAim::Index() const {
    if (_indexed) {
        return;
    }
    IndexInto(_enemies, _enemyCells);
    IndexInto(_own, _ownCells);
    IndexInto(_explodables, _explodableCells);
    _enemyStamps.assign(_enemies.size(), 0);
    _ownStamps.assign(_own.size(), 0);
    _stamp = 0;
    _indexed = true;
}

template <class F>
void AutoplayPlayerAim::ForNear(const std::vector<Cell>& cells, const Vector3& point, float reach,
                                F&& visit) {
    const int x0 = CellOf(point.x - reach);
    const int x1 = CellOf(point.x + reach);
    const int z0 = CellOf(point.z - reach);
    const int z1 = CellOf(point.z + reach);
    auto byKey = [](const Cell& cell, uint32_t key) { return cell.Key < key; };
    for (int x = x0; x <= x1; ++x) {
        const uint32_t last = KeyOf(x, z1);
        for (auto it = std::lower_bound(cells.begin(), cells.end(), KeyOf(x, z0), byKey);
             it != cells.end() && it->Key <= last; ++it) {
            visit(it->Index);
        }
    }
}

void AutoplayPlayerAim::AddExplodable(const Vector3& position, float radius) {
    _explodables.push_back({position, radius});
    _indexed = false;
}

AutoplayPlayerAim::Strike AutoplayPlayerAim::Evaluate(const Vector3& point, float radius) const {
    Index();
    _blasts.clear();
    _blasts.push_back({point, radius});
    _set.assign(_explodables.size(), 0);
    // Each prop a blast reaches adds its own blast, which may reach further props.
    for (size_t next = 0; next < _blasts.size(); ++next) {
        const Blast blast = _blasts[next];
        ForNear(_explodableCells, blast.Point, blast.Radius + PropReach, [&](uint32_t i) {
            if (_set[i] == 0 && Distance(_explodables[i].Position, blast.Point) <= blast.Radius + PropReach) {
                _set[i] = 1;
                _blasts.push_back({_explodables[i].Position, _explodables[i].Radius});
            }
        });
    }
    if (++_stamp == 0) {
        // After four billion looks the numbers start again from a clean slate.
        std::fill(_enemyStamps.begin(), _enemyStamps.end(), 0u);
        std::fill(_ownStamps.begin(), _ownStamps.end(), 0u);
        _stamp = 1;
    }
    Strike strike;
    strike.Point = point;
    for (const Blast& blast : _blasts) {
        ForNear(_enemyCells, blast.Point, blast.Radius * EnemyReach + _largestEnemy, [&](uint32_t i) {
            const Seen& enemy = _enemies[i];
            if (_enemyStamps[i] != _stamp &&
                Distance(enemy.Position, blast.Point) <= blast.Radius * EnemyReach + enemy.Size) {
                _enemyStamps[i] = _stamp;
                strike.EnemyValue += enemy.Value;
            }
        });
        ForNear(_ownCells, blast.Point, blast.Radius + OwnSafetyMargin + _largestOwn, [&](uint32_t i) {
            const Seen& own = _own[i];
            if (_ownStamps[i] != _stamp &&
                Distance(own.Position, blast.Point) <= blast.Radius + OwnSafetyMargin + own.Size) {
                _ownStamps[i] = _stamp;
                strike.OwnValue += own.Value;
            }
        });
    }
    strike.Score = strike.EnemyValue - OwnUnitWeight * strike.OwnValue;
    return strike;
}

AutoplayPlayerAim::Strike AutoplayPlayerAim::WorstClip(const Vector3& from, const Vector3& to, float radius,
                                                       float clearance) const {
    Strike worst = Evaluate(to, radius);
    const Vector3 line = to - from;
    const float lengthSquared = glm::dot(line, line);
    auto check = [&](const Seen& unit) {
        const Vector3 body = unit.Position + Vector3(0.0f, BodyHeight, 0.0f);
        const float t = lengthSquared > 1e-6f
                            ? std::clamp(glm::dot(body - from, line) / lengthSquared, 0.0f, 1.0f)
                            : 1.0f;
        if (Distance(from + line * t, body) > clearance) {
            return;
        }
        const Strike clip = Evaluate(unit.Position, radius);
        if (clip.Score < worst.Score) {
            worst = clip;
        }
    };
    for (const Seen& enemy : _enemies) {
        check(enemy);
    }
    for (const Seen& own : _own) {
        check(own);
    }
    return worst;
}

void AutoplayPlayerAim::AddCandidate(const Vector3& point, float radius, std::vector<Strike>& out) const {
    out.push_back(Evaluate(point, radius));
    // The same point moved sideways until no own unit is within reach of
    // the missile's own blast: a squad next to our own men can still be hit
    // from its far side.
    Vector3 moved = point;
    bool pushed = false;
    for (int step = 0; step < PushSteps; ++step) {
        bool clear = true;
        const Vector3 from = moved;
        ForNear(_ownCells, from, radius + OwnSafetyMargin + _largestOwn + 0.25f, [&](uint32_t i) {
            const Seen& own = _own[i];
            Vector3 away = moved - own.Position;
            away.y = 0.0f;
            const float distance = Engine::Math::Magnitude(away);
            const float needed = radius + OwnSafetyMargin + own.Size + 0.25f;
            if (distance >= needed) {
                return;
            }
            clear = false;
            away = distance > 1e-3f ? away / distance : Vector3(0.0f, 0.0f, 1.0f);
            moved = own.Position + away * needed;
            moved.y = point.y;
            pushed = true;
        });
        if (clear) {
            break;
        }
    }
    if (pushed) {
        out.push_back(Evaluate(moved, radius));
    }
}

void AutoplayPlayerAim::Candidates(float radius, std::vector<Strike>& out, const Vector3* keep) const {
    out.clear();
    Index();
    for (const Seen& enemy : _enemies) {
        AddCandidate(enemy.Position, radius, out);
        // The value-weighted middle of the enemies around this one.
        Vector3 sum{0.0f};
        float weight = 0.0f;
        ForNear(_enemyCells, enemy.Position, radius, [&](uint32_t i) {
            const Seen& other = _enemies[i];
            if (Distance(other.Position, enemy.Position) <= radius) {
                const float w = std::max(other.Value, 1e-3f);
                sum += other.Position * w;
                weight += w;
            }
        });
        if (weight > 0.0f) {
            AddCandidate(sum / weight, radius, out);
        }
    }
    for (const Explodable& prop : _explodables) {
        AddCandidate(prop.Position, radius, out);
    }
    if (keep != nullptr) {
        AddCandidate(*keep, radius, out);
    }
    // In place (no scratch buffer), and a total order so that equal scores
    // still come out the same way every run.
    std::sort(out.begin(), out.end(), [](const Strike& a, const Strike& b) {
        if (a.Score != b.Score) {
            return a.Score > b.Score;
        }
        if (a.Point.x != b.Point.x) {
            return a.Point.x < b.Point.x;
        }
        return a.Point.z < b.Point.z;
    });
}

}  // namespace Volley
