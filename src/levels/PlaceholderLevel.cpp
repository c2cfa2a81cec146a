/*
 * Starts whichever armies are set and counts each call, even when neither is.
 */
#include "levels/PlaceholderLevel.h"

#include "levels/LevelUnits.h"

namespace Volley {

void PlaceholderLevel::Startup() {
    ++_startups;
    if (_enemyLevelUnits != nullptr) {
        _enemyLevelUnits->Init();
    }
    if (_playerLevelUnits != nullptr) {
        _playerLevelUnits->Init();
    }
}

}  // namespace Volley
