#include "framework/store/BaseGameStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "framework/TurkishCasing.h"
#include "framework/store/StoragePropertyBool.h"
#include "framework/store/StoragePropertyFloat.h"
#include "framework/store/StoragePropertyInt.h"
#include "framework/store/StoragePropertyString.h"

namespace {

using GantryStore::StorageField;
using GantryStore::StoragePropertyBool;
using GantryStore::StoragePropertyFloat;
using GantryStore::StoragePropertyInt;
using GantryStore::StoragePropertyString;

class TestStorage : public GantryStore::BaseGameStorage {
public:
    StoragePropertyInt LevelIndex{3};
    StoragePropertyBool Sound{true};
    StoragePropertyFloat Volume{0.5f};
    StoragePropertyString PilotName{"Pilot"};

protected:
    std::vector<StorageField> StorageFields() override {
        return {{"LevelIndex", LevelIndex}, {"Sound", Sound}, {"Volume", Volume}, {"PilotName", PilotName}};
    }
};

class DerivedStorage final : public TestStorage {
public:
    StoragePropertyInt Money{10};

protected:
    std::vector<StorageField> StorageFields() override { return {{"Money", Money}}; }
};

class BaseGameStorageTest : public ::testing::Test {
protected:
    Engine::PreferenceStore _store;
    Engine::Scene _scene;
    TestStorage& _storage = _scene.CreateGameObject("Storage").AddComponent<TestStorage>();
    Engine::CompositeDisposable _subscriptions;
};

TEST_F(BaseGameStorageTest, PropertiesReadTheirAuthoredValuesBeforeLoadingAndStoredOnesAfter) {
    EXPECT_EQ(_storage.LevelIndex.Value(), 3);
    EXPECT_TRUE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.5f);
    EXPECT_EQ(_storage.PilotName.Value(), "Pilot");

    _store.SetInt("LEVELINDEX", 5);
    _store.SetInt("SOUND", 0);
    _store.SetFloat("VOLUME", 0.25f);
    _store.SetString("PILOTNAME", "Ace");
    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 5);
    EXPECT_FALSE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.25f);
    EXPECT_EQ(_storage.PilotName.Value(), "Ace");
}

TEST_F(BaseGameStorageTest, MissingKeysKeepTheAuthoredValuesWithoutWriting) {
    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 3);
    EXPECT_TRUE(_storage.Sound.Value());
    EXPECT_EQ(_storage.PilotName.Value(), "Pilot");
    EXPECT_FALSE(_store.HasKey("LEVELINDEX"));
    EXPECT_FALSE(_store.HasKey("SOUND"));
}

TEST_F(BaseGameStorageTest, BoolIsTrueOnlyForAStoredIntegerAboveZero) {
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
    _store.DeleteKey("LEVELINDEX");
    _storage.LevelIndex.SetValue(6);  // unchanged: saved, not published
    EXPECT_EQ(_store.GetInt("LEVELINDEX", -1), 6);
    _storage.LevelIndex.SetValue(7);
    EXPECT_EQ(seen, (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
}

TEST_F(BaseGameStorageTest, DebugPropertyNeitherLoadsNorSaves) {
    _store.SetInt("LEVELINDEX", 7);
    _storage.LevelIndex.SetDebug(true);
    _storage.LevelIndex.SetValue(4);  // before loading: stays in the property
    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 4);
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "LEVELINDEX");
    _storage.LevelIndex.SetValue(9);
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
}

TEST_F(BaseGameStorageTest, FieldsOfTheStorageItDerivesFromAreNotLoaded) {
    auto& derived = _scene.CreateGameObject("Derived").AddComponent<DerivedStorage>();
    _store.SetInt("MONEY", 250);
    _store.SetInt("LEVELINDEX", 5);
    derived.Load();
    EXPECT_EQ(derived.Money.Value(), 250);
    EXPECT_EQ(derived.LevelIndex.Value(), 3);
    EXPECT_EQ(derived.LevelIndex.PropertyName(), "");
}

TEST_F(BaseGameStorageTest, KeysAreTheSameInEveryLanguage) {
    for (bool turkish : {false, true}) {
        SCOPED_TRACE(turkish ? "Turkish casing" : "default casing");
        std::unique_ptr<TurkishCasing> casing = turkish ? std::make_unique<TurkishCasing>() : nullptr;
        const std::string name = turkish ? "Kemal" : "Ada";
        _store.SetInt("LEVELINDEX", turkish ? 21 : 12);
        _store.SetString("PILOTNAME", name);
        _storage.Load();
        EXPECT_EQ(_storage.LevelIndex.PropertyName(), "LEVELINDEX");
        EXPECT_EQ(_storage.LevelIndex.Value(), turkish ? 21 : 12);
        // A lower-case i is where culture rules differ.
        EXPECT_EQ(_storage.PilotName.PropertyName(), "PILOTNAME");
        EXPECT_EQ(_storage.PilotName.Value(), name);
    }
}

}  // namespace
