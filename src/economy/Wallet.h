#pragma once
// The player's money: no amount of its own, the balance is the stored Money
// value, so every change is saved at once. Adds the rules: no negative
// amounts, no spending beyond the balance.
#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Volley {

class GameStorage;

class Wallet final {
public:
    explicit Wallet(GameStorage& gameStorage) : _gameStorage(gameStorage) {}

    // The stored balance: its current value at once, then every setting.
    const Engine::IReadOnlyReactiveProperty<int>& Value() const;

    // Throws Gantry::InvalidOperationException for a negative value. The
    // balance stops at the largest int.
    void Add(int value);
    bool IsEnough(int value) const;
    // Throws Gantry::InvalidOperationException for a negative value or one
    // beyond the balance; the balance is unchanged then.
    void Withdraw(int value);

private:
    GameStorage& _gameStorage;
};

}  // namespace Volley
