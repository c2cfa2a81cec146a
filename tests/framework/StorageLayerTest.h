/*
 * Checks that a storage reads its listed fields from the preference store on Load and writes a
 * field back whenever it is set. The tests change one side, the store or the field, and look at
 * the other, using upper-case keys where the storage lists mixed-case names. The storage finds the
 * store through the scene's context, so the store has to be provided before the component is used.
 */
#pragma once
// What both storage layers do alike, as tests instantiated once per layer. A
// layer names its types:
//     struct Layer { using Storage = ...; using Field = ...; using Int = ...;
//                    using Bool = ...; using Float = ...; using String = ...; };
//     INSTANTIATE_TYPED_TEST_SUITE_P(Name, StorageLayerTest, Layer);
// The fixture also serves the layer's own TEST_F tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Scene.h"
#include "framework/TurkishCasing.h"

// One field for each of the four value types. The authored values differ from those the tests
// store, so a result shows which side it came from.
template <class Layer>
class TestStorage : public Layer::Storage {
public:
    typename Layer::Int LevelIndex{3};
    typename Layer::Bool Sound{true};
    typename Layer::Float Volume{0.5f};
    typename Layer::String PilotName{"Pilot"};

protected:
    // The names are turned into upper-case keys: LevelIndex is stored under LEVELINDEX.
    std::vector<typename Layer::Field> StorageFields() override {
        return {{"LevelIndex", LevelIndex}, {"Sound", Sound}, {"Volume", Volume}, {"PilotName", PilotName}};
    }
};

// Lists its own field only; the fields of TestStorage are not its own.
template <class Layer>
class DerivedStorage final : public TestStorage<Layer> {
public:
    typename Layer::Int Money{10};

protected:
    std::vector<typename Layer::Field> StorageFields() override { return {{"Money", Money}}; }
};

// An in-memory preference store made current, and a TestStorage on a scene object.
template <class Layer>
class StorageLayerTest : public ::testing::Test {
protected:
    // Members are built in this order, so the store is in the context before the storage component
    // is added. They are destroyed in reverse, so the subscriptions end first and the store
    // outlives the scene.
    Engine::PreferenceStore _store;
    Engine::Scene _scene;
    // The comma expression makes a bool out of the Provide call, which lets it run as an
    // initializer between the scene and the storage.
    bool _provided = (_scene.Context().Provide(_store), true);
    TestStorage<Layer>& _storage =
        _scene.CreateGameObject("Storage").template AddComponent<TestStorage<Layer>>();
    Engine::CompositeDisposable _subscriptions;
};

TYPED_TEST_SUITE_P(StorageLayerTest);

TYPED_TEST_P(StorageLayerTest, StoredValuesWinOverAuthoredOnes) {
    this->_store.SetInt("LEVELINDEX", 5);
    // The store is given an int for a bool field: 0 reads as false.
    this->_store.SetInt("SOUND", 0);
    this->_store.SetFloat("VOLUME", 0.25f);
    this->_store.SetString("PILOTNAME", "Ace");
    this->_storage.Load();
    EXPECT_EQ(this->_storage.LevelIndex.Value(), 5);
    EXPECT_FALSE(this->_storage.Sound.Value());
    EXPECT_EQ(this->_storage.Volume.Value(), 0.25f);
    EXPECT_EQ(this->_storage.PilotName.Value(), "Ace");
}

TYPED_TEST_P(StorageLayerTest, MissingKeysLoadTheAuthoredValuesWithoutWriting) {
    this->_storage.Load();
    EXPECT_EQ(this->_storage.LevelIndex.Value(), 3);
    EXPECT_TRUE(this->_storage.Sound.Value());
    EXPECT_EQ(this->_storage.Volume.Value(), 0.5f);
    EXPECT_EQ(this->_storage.PilotName.Value(), "Pilot");
    for (const char* key : {"LEVELINDEX", "SOUND", "VOLUME", "PILOTNAME"}) {
        EXPECT_FALSE(this->_store.HasKey(key)) << key << ": loading must not write";
    }
}

TYPED_TEST_P(StorageLayerTest, EveryWriteGoesToTheStoreInItsTypeEvenWhenUnchanged) {
    auto& storage = this->_storage;
    auto& store = this->_store;
    storage.Load();
    storage.LevelIndex.SetValue(7);
    storage.Volume.SetValue(0.75f);
    storage.PilotName.SetValue("Ace");
    storage.Sound.SetValue(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("SOUND", -1), 0);
    storage.Sound.SetValue(true);
    EXPECT_EQ(store.GetInt("SOUND", -1), 1);
    EXPECT_EQ(store.GetInt("LEVELINDEX"), 7);
    EXPECT_EQ(store.GetFloat("VOLUME"), 0.75f);
    EXPECT_EQ(store.GetString("PILOTNAME"), "Ace");

    // The store now holds 99 while the field still holds 7. Setting 7 again changes nothing in the
    // field, but the write must still reach the store.
    store.SetInt("LEVELINDEX", 99);
    storage.LevelIndex.SetValue(7);
    EXPECT_EQ(store.GetInt("LEVELINDEX"), 7);
}

TYPED_TEST_P(StorageLayerTest, LoadingAgainReadsTheStoreAgain) {
    this->_storage.Load();
    this->_store.SetString("PILOTNAME", "Ace");
    this->_storage.Load();
    EXPECT_EQ(this->_storage.PilotName.Value(), "Ace");
}

// DerivedStorage overrides StorageFields without calling the base version, so LevelIndex is never
// bound: it ignores the stored 5 and keeps an empty property name.
TYPED_TEST_P(StorageLayerTest, FieldsOfTheStorageItDerivesFromAreNotLoaded) {
    auto& derived =
        this->_scene.CreateGameObject("Derived").template AddComponent<DerivedStorage<TypeParam>>();
    this->_store.SetInt("MONEY", 250);
    this->_store.SetInt("LEVELINDEX", 5);
    derived.Load();
    EXPECT_EQ(derived.Money.Value(), 250);
    EXPECT_NE(derived.LevelIndex.Value(), 5);
    EXPECT_EQ(derived.LevelIndex.PropertyName(), "");
}

TYPED_TEST_P(StorageLayerTest, KeysAreTheSameInEveryLanguage) {
    // The two rounds store different numbers and names, so the second cannot pass on values left
    // from the first.
    for (bool turkish : {false, true}) {
        SCOPED_TRACE(turkish ? "Turkish casing" : "default casing");
        // Null in the first round. In the second the scope lasts to the end of the loop body, so
        // both the load and the checks run under Turkish rules.
        std::unique_ptr<TurkishCasing> casing = turkish ? std::make_unique<TurkishCasing>() : nullptr;
        const std::string name = turkish ? "Kemal" : "Ada";
        this->_store.SetInt("LEVELINDEX", turkish ? 21 : 12);
        this->_store.SetString("PILOTNAME", name);
        this->_storage.Load();
        EXPECT_EQ(this->_storage.LevelIndex.PropertyName(), "LEVELINDEX");
        EXPECT_EQ(this->_storage.LevelIndex.Value(), turkish ? 21 : 12);
        // A lower-case i is where culture rules differ.
        EXPECT_EQ(this->_storage.PilotName.PropertyName(), "PILOTNAME");
        EXPECT_EQ(this->_storage.PilotName.Value(), name);
    }
}

// googletest compares this list with the tests defined above and stops the program with an error
// if one is missing, so a new test needs its name here.
REGISTER_TYPED_TEST_SUITE_P(StorageLayerTest, StoredValuesWinOverAuthoredOnes,
                            MissingKeysLoadTheAuthoredValuesWithoutWriting,
                            EveryWriteGoesToTheStoreInItsTypeEvenWhenUnchanged,
                            LoadingAgainReadsTheStoreAgain, FieldsOfTheStorageItDerivesFromAreNotLoaded,
                            KeysAreTheSameInEveryLanguage);
