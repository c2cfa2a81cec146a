/*
 * These tests check the wallet's rules on a real GameStorage over an in-test preference store.
 * Each balance is written to the preferences and loaded through the storage before the wallet is
 * used. Results are read back both from the wallet's observable value and from the preferences, so
 * a change that reaches only one of them fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "economy/Wallet.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "framework/InvalidOperationMessage.h"
#include "progress/GameStorage.h"

using namespace Volley;

namespace {

struct WalletWorld {
    explicit WalletWorld(int balance) {
        preferences.SetInt("MONEY", balance);
        storage.Load();
    }
    Engine::PreferenceStore preferences;
    Engine::Scene scene;
    // Members initialise in declaration order, so this runs the Provide call after the scene
    // exists and before GameStorage is created in it. The comma expression only gives the call a
    // value to store; moving the line below storage would change that order.
    bool provided = (scene.Context().Provide(preferences), true);
    GameStorage& storage = scene.CreateGameObject("Storage").AddComponent<GameStorage>();
    Wallet wallet{storage};
};

}  // namespace

TEST(Wallet, RulesForEarningAndSpendingWithTheirMessages) {
    struct Case {
        const char* Name;
        int Balance;
        std::function<void(Wallet&)> Action;
        std::string Message;  // empty: succeeds
        int After;
    };
    // Adding saturates: max - 1 plus 5 stays at max, while -5 plus max is max - 5 and needs no
    // clamping. Withdrawing -1 from -5 breaks both rules, and the message shows that the amount is
    // checked before the balance.
    const std::vector<Case> cases = {
        {"withdraw all", 100, [](Wallet& w) { w.Withdraw(100); }, "", 0},
        {"withdraw beyond", 100, [](Wallet& w) { w.Withdraw(101); },
         "The balance: 100 not enough for withdraw 101", 100},
        {"withdraw zero", 0, [](Wallet& w) { w.Withdraw(0); }, "", 0},
        {"withdraw negative", -5, [](Wallet& w) { w.Withdraw(-1); },
         "Can't withdraw less than zero money value", -5},
        {"add", 7, [](Wallet& w) { w.Add(3); }, "", 10},
        {"add zero", 7, [](Wallet& w) { w.Add(0); }, "", 7},
        {"add negative", 7, [](Wallet& w) { w.Add(-1); }, "Can't add less than zero money value", 7},
        {"add beyond the largest", std::numeric_limits<int>::max() - 1, [](Wallet& w) { w.Add(5); }, "",
         std::numeric_limits<int>::max()},
        {"add the largest to a debt", -5, [](Wallet& w) { w.Add(std::numeric_limits<int>::max()); }, "",
         std::numeric_limits<int>::max() - 5},
    };
    for (const auto& c : cases) {
        WalletWorld world(c.Balance);
        std::string message = InvalidOperationMessage([&] { c.Action(world.wallet); });
        EXPECT_EQ(message, c.Message.empty() ? "(nothing thrown)" : c.Message) << c.Name;
        EXPECT_EQ(world.wallet.Value().Value(), c.After) << c.Name;
        // The default -999 matches no expected balance, so a missing key cannot pass as a stored
        // one.
        EXPECT_EQ(world.preferences.GetInt("MONEY", -999), c.After) << c.Name;  // stored at once
    }
}

TEST(Wallet, IsEnoughIncludesTheWholeBalanceAndAddingZeroStillNotifies) {
    WalletWorld world(0);
    EXPECT_TRUE(world.wallet.IsEnough(0));
    EXPECT_FALSE(world.wallet.IsEnough(1));
    std::vector<int> seen;
    auto s = world.wallet.Value().Subscribe([&](const int& v) { seen.push_back(v); });
    world.wallet.Add(0);
    world.wallet.Add(5);
    // The first 0 comes from subscribing, the second from Add(0).
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 5}));
}
