#include "app/AutoplayPlayerAim.h"

#include <algorithm>

namespace Volley {
namespace {

using Engine::Vector3;

// A prop's collider reaches this far beyond its origin.
constexpr float PropReach = 0.3f;
// Height of a unit's body centre above its feet, in metres.
constexpr float BodyHeight = 0.9f;
// How many times a candidate is pushed away from own units.
constexpr int PushSteps = 3;

float Distance(const Vector3& a, const Vector3& b) {
    return Engine::Math::Distance(a, b);
}

}  // namespace

void AutoplayPlayerAim::Clear() {
    _enemies.clear();
    _own.clear();
    _explodables.clear();
}

void AutoplayPlayerAim::AddEnemy(const Vector3& position, float value, float size) {
    _enemies.push_back({position, value, size});
}

void AutoplayPlayerAim::AddOwn(const Vector3& position, float value, float size) {
    _own.push_back({position, value, size});
}

void AutoplayPlayerAim::AddExplodable(const Vector3& position, float radius) {
    _explodables.push_back({position, radius});
}

AutoplayPlayerAim::Strike AutoplayPlayerAim::Evaluate(const Vector3& point, float radius) const {
    _blasts.clear();
    _blasts.push_back({point, radius});
    _set.assign(_explodables.size(), 0);
    // Each prop a blast reaches adds its own blast, which may reach further props.
    for (size_t next = 0; next < _blasts.size(); ++next) {
        const Blast blast = _blasts[next];
        for (size_t i = 0; i < _explodables.size(); ++i) {
            if (_set[i] == 0 && Distance(_explodables[i].Position, blast.Point) <= blast.Radius + PropReach) {
                _set[i] = 1;
                _blasts.push_back({_explodables[i].Position, _explodables[i].Radius});
            }
        }
    }
    Strike strike;
    strike.Point = point;
    for (const Seen& enemy : _enemies) {
        for (const Blast& blast : _blasts) {
            if (Distance(enemy.Position, blast.Point) <= blast.Radius * EnemyReach + enemy.Size) {
                strike.EnemyValue += enemy.Value;
                break;
            }
        }
    }
    for (const Seen& own : _own) {
        for (const Blast& blast : _blasts) {
            if (Distance(own.Position, blast.Point) <= blast.Radius + OwnSafetyMargin + own.Size) {
                strike.OwnValue += own.Value;
                break;
            }
        }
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
        for (const Seen& own : _own) {
            Vector3 away = moved - own.Position;
            away.y = 0.0f;
            const float distance = Engine::Math::Magnitude(away);
            const float needed = radius + OwnSafetyMargin + own.Size + 0.25f;
            if (distance >= needed) {
                continue;
            }
            clear = false;
            away = distance > 1e-3f ? away / distance : Vector3(0.0f, 0.0f, 1.0f);
            moved = own.Position + away * needed;
            moved.y = point.y;
            pushed = true;
        }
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
    for (const Seen& enemy : _enemies) {
        AddCandidate(enemy.Position, radius, out);
        // The value-weighted middle of the enemies around this one.
        Vector3 sum{0.0f};
        float weight = 0.0f;
        for (const Seen& other : _enemies) {
            if (Distance(other.Position, enemy.Position) <= radius) {
                const float w = std::max(other.Value, 1e-3f);
                sum += other.Position * w;
                weight += w;
            }
        }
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
