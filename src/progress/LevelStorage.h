#pragma once
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "progress/GameStorage.h"

namespace Volley {

// Which level is current, and the step to the next one.
class LevelStorage {
public:
    explicit LevelStorage(GameStorage& gameStorage) : _gameStorage(gameStorage) {}

    const Engine::IReadOnlyReactiveProperty<int>& LevelIndex() const { return _gameStorage.LevelIndex; }
    const Engine::IReadOnlyReactiveProperty<int>& LevelsCatalogIndex() const {
        return _gameStorage.LevelsCatalogIndex;
    }

    // Saves the next index at once and notifies its subscribers. At the
    // largest index the level stays (and is saved again), never wrapping round.
    void ToNextLevel() {
        const int index = _gameStorage.LevelIndex.Value();
        _gameStorage.LevelIndex.SetValue(index < _gameStorage.LevelIndex.Maximum() ? index + 1 : index);
    }

private:
    GameStorage& _gameStorage;
};

}  // namespace Volley
