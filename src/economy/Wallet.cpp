/*
 * Reads and changes the stored Money value through a reference to the storage, so a write made
 * elsewhere shows here too. Each change passes its checks before a single SetValue.
 */
#include "economy/Wallet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/InvalidOperationException.h"
#include "progress/GameStorage.h"

namespace Volley {

const Engine::IReadOnlyReactiveProperty<int>& Wallet::Value() const {
    return _gameStorage.Money;
}

void Wallet::Add(int value) {
    if (value < 0) {
        throw Gantry::InvalidOperationException("Can't add less than zero money value");
    }
    // A balance cannot wrap round to a debt: it stops at the largest int.
    const long long sum = static_cast<long long>(_gameStorage.Money.Value()) + value;
    // At 2147483640, adding 10 gives 2147483650 in long long, which is cut to 2147483647 before
    // the cast.
    _gameStorage.Money.SetValue(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

bool Wallet::IsEnough(int value) const {
    return _gameStorage.Money.Value() >= value;
}

void Wallet::Withdraw(int value) {
    if (value < 0) {
        throw Gantry::InvalidOperationException("Can't withdraw less than zero money value");
    }
    // The sign check must come first: a negative amount could pass this test, and subtracting it
    // would raise the balance.
    if (!IsEnough(value)) {
        throw Gantry::InvalidOperationException("The balance: " + std::to_string(_gameStorage.Money.Value()) +
                                                " not enough for withdraw " + std::to_string(value));
    }
    _gameStorage.Money.SetValue(_gameStorage.Money.Value() - value);
}

}  // namespace Volley
