#pragma once
// PLACEHOLDER for a level: a battlefield with no points or environment, whose
// two armies are given from outside. Replaced by the real level with its
// points, environment and authored armies.
#include "engine/scene/Component.h"

namespace Volley {

class LevelUnits;

class PlaceholderLevel final : public Engine::Component {
public:
    // Starts the enemy army, then the player's.
    void Startup();
    int StartupCount() const { return _startups; }

    // Either may be absent (an empty level).
    LevelUnits* EnemyLevelUnits() const { return _enemyLevelUnits; }
    LevelUnits* PlayerLevelUnits() const { return _playerLevelUnits; }
    void SetLevelUnits(LevelUnits* enemy, LevelUnits* player) {
        _enemyLevelUnits = enemy;
        _playerLevelUnits = player;
    }

private:
    int _startups = 0;
    LevelUnits* _enemyLevelUnits = nullptr;
    LevelUnits* _playerLevelUnits = nullptr;
};

}  // namespace Volley
