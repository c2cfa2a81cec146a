#include "framework/BaseStorageService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "framework/StoragePropertyBool.h"
#include "framework/StoragePropertyFloat.h"
#include "framework/StoragePropertyInt.h"
#include "framework/StoragePropertyString.h"
#include "framework/TurkishCasing.h"

namespace {

using Gantry::StorageField;
using Gantry::StoragePropertyBool;
using Gantry::StoragePropertyFloat;
using Gantry::StoragePropertyInt;
using Gantry::StoragePropertyString;

class TestStorage : public Gantry::BaseStorageService {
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

// Lists its own field only; the fields of TestStorage are not its own.
class DerivedStorage final : public TestStorage {
public:
    StoragePropertyInt Money{10};

protected:
    std::vector<StorageField> StorageFields() override { return {{"Money", Money}}; }
};

// Persists one integer per given field name.
class NamedStorage final : public Gantry::BaseStorageService {
public:
    explicit NamedStorage(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            _fields.emplace_back(name, std::make_unique<StoragePropertyInt>(-1));
        }
    }
    const StoragePropertyInt& Field(std::size_t index) const { return *_fields[index].second; }

protected:
    std::vector<StorageField> StorageFields() override {
        std::vector<StorageField> fields;
        for (auto& [name, property] : _fields) {
            fields.push_back({name, *property});
        }
        return fields;
    }

private:
    std::vector<std::pair<std::string, std::unique_ptr<StoragePropertyInt>>> _fields;
};

class BaseStorageServiceTest : public ::testing::Test {
protected:
    Engine::PreferenceStore _store;
    Engine::Scene _scene;
    TestStorage& _storage = _scene.CreateGameObject("Storage").AddComponent<TestStorage>();
    Engine::CompositeDisposable _subscriptions;
};

TEST_F(BaseStorageServiceTest, BeforeLoadingPropertiesReadTheirTypesDefaultThenTheAuthoredValue) {
    EXPECT_EQ(_storage.LevelIndex.Value(), 0);
    EXPECT_FALSE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.0f);
    EXPECT_EQ(_storage.PilotName.Value(), "");
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "");

    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 3);
    EXPECT_TRUE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.5f);
    EXPECT_EQ(_storage.PilotName.Value(), "Pilot");
    for (const char* key : {"LEVELINDEX", "SOUND", "VOLUME", "PILOTNAME"}) {
        EXPECT_FALSE(_store.HasKey(key)) << key << ": loading must not write";
    }
}

TEST_F(BaseStorageServiceTest, StoredValuesWinOverAuthoredOnes) {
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

TEST_F(BaseStorageServiceTest, WritesGoToTheStoreInItsTypes) {
    _storage.Load();
    _storage.LevelIndex.SetValue(7);
    _storage.Volume.SetValue(0.75f);
    _storage.PilotName.SetValue("Ace");
    _storage.Sound.SetValue(false);
    EXPECT_EQ(_store.GetInt("SOUND", -1), 0);
    _storage.Sound.SetValue(true);
    EXPECT_EQ(_store.GetInt("SOUND", -1), 1);
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
    EXPECT_EQ(_store.GetFloat("VOLUME"), 0.75f);
    EXPECT_EQ(_store.GetString("PILOTNAME"), "Ace");
}

TEST_F(BaseStorageServiceTest, BoolIsTrueForAnyStoredIntegerButZero) {
    const std::pair<int, bool> cases[] = {{-1, true}, {0, false}, {1, true}, {2, true}};
    for (auto [stored, expected] : cases) {
        _store.SetInt("SOUND", stored);
        _storage.Load();
        EXPECT_EQ(_storage.Sound.Value(), expected) << stored;
    }
}

TEST_F(BaseStorageServiceTest, DebugPropertyKeepsItsAuthoredValueAndLeavesTheStoreAlone) {
    _store.SetInt("LEVELINDEX", 7);
    _storage.LevelIndex.SetIsDebug(true);
    _storage.Load();
    EXPECT_EQ(_storage.LevelIndex.Value(), 3);
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "LEVELINDEX");
    _storage.LevelIndex.SetValue(9);
    EXPECT_EQ(_storage.LevelIndex.Value(), 9);
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 7);
}

TEST_F(BaseStorageServiceTest, EveryLoadAndWriteNotifiesBeforeSavingEvenWhenUnchanged) {
    std::vector<int> seen;
    std::vector<int> storedWhenNotified;
    _storage.LevelIndex
        .Subscribe([&](const int& value) {
            seen.push_back(value);
            storedWhenNotified.push_back(_store.GetInt("LEVELINDEX", -1));
        })
        .AddTo(_subscriptions);
    _storage.Load();
    _storage.Load();
    _storage.LevelIndex.SetValue(4);
    _store.SetInt("LEVELINDEX", 99);
    _storage.LevelIndex.SetValue(4);

    EXPECT_EQ(seen, (std::vector<int>{0, 3, 3, 4, 4}));
    EXPECT_EQ(storedWhenNotified, (std::vector<int>{-1, -1, -1, -1, 99}));
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 4) << "the unchanged write is saved too";
}

TEST_F(BaseStorageServiceTest, LoadingAgainReadsTheStoreAgain) {
    _storage.Load();
    _store.SetString("PILOTNAME", "Ace");
    _storage.Load();
    EXPECT_EQ(_storage.PilotName.Value(), "Ace");
}

TEST_F(BaseStorageServiceTest, FieldsOfTheServiceItDerivesFromAreNotLoaded) {
    auto& derived = _scene.CreateGameObject("Derived").AddComponent<DerivedStorage>();
    _store.SetInt("MONEY", 250);
    _store.SetInt("LEVELINDEX", 5);
    derived.Load();
    EXPECT_EQ(derived.Money.Value(), 250);
    EXPECT_EQ(derived.LevelIndex.Value(), 0);
    EXPECT_EQ(derived.LevelIndex.PropertyName(), "");
}

TEST_F(BaseStorageServiceTest, KeysAreFieldNamesUpperCasedTheSameWayInEveryLanguage) {
    const std::pair<std::string, std::string> cases[] = {
        {"LevelIndex", "LEVELINDEX"},
        {"levelsCatalogIndex", "LEVELSCATALOGINDEX"},
        {"item_id2", "ITEM_ID2"},
        {"MONEY", "MONEY"},
    };
    std::vector<std::string> names;
    for (const auto& [name, key] : cases) {
        names.push_back(name);
    }
    for (bool turkish : {false, true}) {
        SCOPED_TRACE(turkish ? "Turkish casing" : "default casing");
        std::unique_ptr<TurkishCasing> casing = turkish ? std::make_unique<TurkishCasing>() : nullptr;
        NamedStorage storage(names);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            _store.SetInt(cases[i].second, static_cast<int>(i));
        }
        storage.Load();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(storage.Field(i).PropertyName(), cases[i].second);
            EXPECT_EQ(storage.Field(i).Value(), static_cast<int>(i)) << cases[i].first;
        }
    }
}

}  // namespace
