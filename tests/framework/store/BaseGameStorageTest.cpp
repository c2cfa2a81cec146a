/*
 * Runs the shared storage suite on the GantryStore types, then adds cases for authored defaults,
 * stored bools, notifications and debug properties. The tests put raw values in the fixture's
 * store, call Load and read the properties; writes to a property are checked in the store.
 */
#include "framework/store/BaseGameStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/StorageLayerTest.h"
#include "framework/store/StoragePropertyBool.h"
#include "framework/store/StoragePropertyFloat.h"
#include "framework/store/StoragePropertyInt.h"
#include "framework/store/StoragePropertyString.h"

namespace {

struct Layer {
    using Storage = GantryStore::BaseGameStorage;
    using Field = GantryStore::StorageField;
    using Int = GantryStore::StoragePropertyInt;
    using Bool = GantryStore::StoragePropertyBool;
    using Float = GantryStore::StoragePropertyFloat;
    using String = GantryStore::StoragePropertyString;
};

using BaseGameStorageTest = StorageLayerTest<Layer>;
INSTANTIATE_TYPED_TEST_SUITE_P(BaseGameStorage, StorageLayerTest, Layer);

TEST_F(BaseGameStorageTest, BeforeLoadingPropertiesReadTheirAuthoredValues) {
    EXPECT_EQ(_storage.LevelIndex.Value(), 3);
    EXPECT_TRUE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.5f);
    EXPECT_EQ(_storage.PilotName.Value(), "Pilot");
    // The key name is empty until Load has run.
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "");
}

TEST_F(BaseGameStorageTest, BoolIsTrueOnlyForAStoredIntegerAboveZero) {
    // -1 rules out a plain nonzero test, and 2 rules out a comparison with 1.
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (auto [stored, expected] : cases) {
        _store.SetInt("SOUND", stored);
        _storage.Load();
        EXPECT_EQ(_storage.Sound.Value(), expected) << stored;
    }
}

TEST_F(BaseGameStorageTest, OnlyRealChangesNotifyButEveryWriteIsSaved) {
    std::vector<int> seen;
    _storage.LevelIndex.Subscribe([&](const int& value) { seen.push_back(value); }).AddTo(_subscriptions);
    _store.SetInt("LEVELINDEX", 3);  // equal to the authored value
    _storage.Load();
    _store.SetInt("LEVELINDEX", 6);
    _storage.Load();
    // With the key gone, the 6 read back below can only come from SetValue writing it again.
    _store.DeleteKey("LEVELINDEX");
    _storage.LevelIndex.SetValue(6);  // unchanged: saved, not published
    EXPECT_EQ(_store.GetInt("LEVELINDEX", -1), 6);
    _storage.LevelIndex.SetValue(7);
    // A single 3 covers both the subscription and the load of an equal value.
    EXPECT_EQ(seen, (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
}

TEST_F(BaseGameStorageTest, DebugPropertyNeitherLoadsNorSaves) {
    _store.SetInt("LEVELINDEX", 7);
    _storage.LevelIndex.SetDebug(true);
    _storage.LevelIndex.SetValue(4);  // before loading: stays in the property
    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 4);
    // Debug holds back the stored value, but Load still gives the property its key.
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "LEVELINDEX");
    _storage.LevelIndex.SetValue(9);
    // Still the 7 put there at the start: neither 4 nor 9 reached the store.
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
}

}  // namespace
