/*
 * Loads a small asset whose field is a SerializedDictionary with enum keys and checks how the
 * authored JSON becomes map entries. Each test writes table.json to its own content folder,
 * registers Table under the type name the JSON uses, and loads it through an AssetDatabase, so the
 * field description, the enum names and the pairing of the lists are tested together.
 */
#include "framework/SerializedDictionaryField.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/EnumNames.h"
#include "framework/SerializedDictionary.h"

namespace {

enum class Slot { A, B, C };
const Engine::EnumNames<Slot> SlotNames{{"A", Slot::A}, {"B", Slot::B}, {"C", Slot::C}};

struct Table : Engine::Asset {
    static void Describe(Engine::AssetDescription<Table>& d) {
        d.Field("_entries", &Table::Entries, SlotNames);
    }
    Gantry::SerializedDictionary<Slot, int> Entries;
};

// In the second case A is paired with 1, B with 2 and then A again with 3, so the later pair
// replaces the first.
TEST(SerializedDictionaryFieldTest, AuthoredListsLoadIntoTheMapPairByPair) {
    struct Case {
        const char* Json;
        std::unordered_map<Slot, int> Expected;
    };
    const Case cases[] = {
        {R"({"keyData": ["A", "B", "C"], "valueData": [1, 2]})", {{Slot::A, 1}, {Slot::B, 2}}},
        {R"({"keyData": ["A", "B", "A"], "valueData": [1, 2, 3]})", {{Slot::A, 3}, {Slot::B, 2}}},
        {R"({"keyData": ["C"]})", {}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        ContentTesting::ContentFolder folder;
        folder.Write("table.json", std::string(R"({"type": "Table", "_entries": )") + c.Json + "}");
        Engine::ComponentRegistry components;
        Engine::AssetRegistry assets;
        assets.Register<Table>("Table");
        Engine::AssetDatabase database(folder.Path(), components, assets);
        const Table& table = database.Load<Table>("table.json");
        // Bound as the plain map so that the comparison covers the entries and not the two lists
        // beside them.
        const std::unordered_map<Slot, int>& loaded = table.Entries;
        EXPECT_EQ(loaded, c.Expected) << c.Json;
    }
}

TEST(SerializedDictionaryFieldTest, BadEntriesNameTheirField) {
    ContentTesting::ContentFolder folder;
    folder.Write("table.json",
                 R"({"type": "Table", "_entries": {"keyData": ["D"], "valueData": [1], "extra": 2}})");
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    assets.Register<Table>("Table");
    Engine::AssetDatabase database(folder.Path(), components, assets);
    EXPECT_THROW(database.Load<Table>("table.json"), Engine::ContentError);
    // The load throws, yet both faults are on record: the name D, which SlotNames lacks, and the
    // key "extra".
    ASSERT_EQ(database.Errors().size(), 2u);
    EXPECT_NE(std::string(database.Errors()[0].what()).find("/_entries"), std::string::npos);
}

}  // namespace
