/*
 * Checks how a storage component loads, writes and announces its properties against a key-value
 * store. Layer names the concrete types; the shared typed suite and the fixture alias are both
 * built from it, so the general storage tests run beside the ones written below. Those share the
 * fixture's store and component: they prepare the store, call Load, then compare the properties
 * with the stored integers.
 */
#include "framework/BaseStorageService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/StorageLayerTest.h"
#include "framework/StoragePropertyBool.h"
#include "framework/StoragePropertyFloat.h"
#include "framework/StoragePropertyInt.h"
#include "framework/StoragePropertyString.h"

namespace {

using Gantry::StorageField;
using Gantry::StoragePropertyInt;

struct Layer {
    using Storage = Gantry::BaseStorageService;
    using Field = Gantry::StorageField;
    using Int = Gantry::StoragePropertyInt;
    using Bool = Gantry::StoragePropertyBool;
    using Float = Gantry::StoragePropertyFloat;
    using String = Gantry::StoragePropertyString;
};

using BaseStorageServiceTest = StorageLayerTest<Layer>;
INSTANTIATE_TYPED_TEST_SUITE_P(BaseStorageService, StorageLayerTest, Layer);

// Persists one integer per given field name.
class NamedStorage final : public Gantry::BaseStorageService {
public:
    explicit NamedStorage(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The authored -1 differs from every index the key test stores, so a field that Load
            // did not fill cannot match by accident.
            _fields.emplace_back(name, std::make_unique<StoragePropertyInt>(-1));
        }
    }
    const StoragePropertyInt& Field(std::size_t index) const { return *_fields[index].second; }

protected:
    std::vector<StorageField> StorageFields() override {
        std::vector<StorageField> fields;
        for (auto& [name, property] : _fields) {
            // The field refers to the heap-allocated property itself, which stays at one address
            // when _fields grows; what Load puts there is what Field later returns.
            fields.push_back({name, *property});
        }
        return fields;
    }

private:
    std::vector<std::pair<std::string, std::unique_ptr<StoragePropertyInt>>> _fields;
};

// LevelIndex is authored as 3, as the later tests show, yet reads 0 here because the authored
// value is applied by Load. The property name is also empty until then.
TEST_F(BaseStorageServiceTest, BeforeLoadingPropertiesReadTheDefaultOfTheirTypeNotTheAuthoredValue) {
    EXPECT_EQ(_storage.LevelIndex.Value(), 0);
    EXPECT_FALSE(_storage.Sound.Value());
    EXPECT_EQ(_storage.Volume.Value(), 0.0f);
    EXPECT_EQ(_storage.PilotName.Value(), "");
    EXPECT_EQ(_storage.LevelIndex.PropertyName(), "");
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
    // The flag is set before Load, so the stored 7 is ignored in favour of the authored 3. The
    // name is still assigned, but the later write of 9 stays in memory.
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

    // Subscribing delivers the current 0 at once, each Load delivers 3 and each SetValue delivers
    // 4, repeated or not.
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 3, 4, 4}));
    // -1 is the fallback for a missing key: neither Load stores the default 3, and the first write
    // notifies before it saves. The last notification still finds the 99 set directly in the
    // store, which the save then replaces with 4.
    EXPECT_EQ(storedWhenNotified, (std::vector<int>{-1, -1, -1, -1, 99}));
    EXPECT_EQ(_store.GetInt("LEVELINDEX"), 4) << "the unchanged write is saved too";
}

TEST_F(BaseStorageServiceTest, KeysAreFieldNamesUpperCasedTheSameWayInEveryLanguage) {
    // Only item_id2 has a lower-case i, which Turkish rules turn into a dotted capital; with such
    // casing the key would no longer be ITEM_ID2.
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
        NamedStorage& storage = _scene.CreateGameObject("Named").AddComponent<NamedStorage>(names);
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
