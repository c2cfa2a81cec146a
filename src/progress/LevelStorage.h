#pragma once
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "progress/GameStorage.h"

namespace Volley {

// Which level is current, and the step to the next one.
class LevelStorage {
public:
    explicit LevelStorage(GameStorage& gameStorage) : _gameStorage(gameStorage) {}

    const Engine::IReadOnlyReactiveProperty<int>& LevelIndex() const { return _gameStorage.LevelIndex; }
    const Engine::IReadOnlyReactiveProperty<int>& LevelsCatalogIndex() const { return _gameStorage.LevelsCatalogIndex; }

    // Saves the next index at once and notifies its subscribers.
    void ToNextLevel() { _gameStorage.LevelIndex.SetValue(_gameStorage.LevelIndex.Value() + 1); }

private:
    GameStorage& _gameStorage;
};

}  // namespace Volley
