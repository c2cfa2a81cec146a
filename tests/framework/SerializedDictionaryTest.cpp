/*
 * Checks the two conversions of a SerializedDictionary without any asset loading. AfterLoad builds
 * the map from the public lists keyData and valueData, and BeforeSave fills those lists from the
 * map. The tests set one side by hand, call the hook and compare the other side, and the last one
 * runs both hooks in turn.
 */
#include "framework/SerializedDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

enum class Weapon { Rifle, Bazooka, Pistol };

using Gantry::SerializedDictionary;
using Map = std::unordered_map<Weapon, std::string>;

// Derived without members, the way authored lookup tables are declared.
class WeaponNames final : public SerializedDictionary<Weapon, std::string> {};

TEST(SerializedDictionary, AfterLoadPairsTheListsUpToTheShorterOneAndLastKeyWins) {
    struct Case {
        const char* Name;
        std::vector<Weapon> Keys;
        std::vector<std::string> Values;
        Map Expected;
    };
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"3 keys, 2 values",
         {Weapon::Rifle, Weapon::Bazooka, Weapon::Pistol},
         {"r", "b"},
         {{Weapon::Rifle, "r"}, {Weapon::Bazooka, "b"}}},
        {"1 key, 2 values", {Weapon::Pistol}, {"p", "extra"}, {{Weapon::Pistol, "p"}}},
        {"A, B, A",
         {Weapon::Rifle, Weapon::Bazooka, Weapon::Rifle},
         {"1", "2", "3"},
         {{Weapon::Rifle, "3"}, {Weapon::Bazooka, "2"}}},
    };
    for (const Case& c : cases) {
        WeaponNames names;
        names.keyData = c.Keys;
        names.valueData = c.Values;
        names.AfterLoad();
        EXPECT_EQ(static_cast<const Map&>(names), c.Expected) << c.Name;
    }
}

// AfterLoad replaces the map's contents instead of adding to them; otherwise Pistol would survive
// beside Rifle.
TEST(SerializedDictionary, AfterLoadDropsEntriesThatWereThereBefore) {
    WeaponNames names;
    names[Weapon::Pistol] = "old";
    names.keyData = {Weapon::Rifle};
    names.valueData = {"r"};
    names.AfterLoad();
    EXPECT_EQ(static_cast<const Map&>(names), (Map{{Weapon::Rifle, "r"}}));
}

TEST(SerializedDictionary, SavingThenLoadingGivesTheSameMap) {
    WeaponNames saved;
    saved[Weapon::Rifle] = "r";
    saved[Weapon::Bazooka] = "b";
    saved[Weapon::Pistol] = "p";
    saved.keyData = {Weapon::Pistol, Weapon::Pistol, Weapon::Pistol,
                     Weapon::Pistol};  // stale lists are replaced
    saved.valueData = {"stale"};
    saved.BeforeSave();
    // Four stale keys and one stale value both give way to three, one for each map entry.
    ASSERT_EQ(saved.keyData.size(), 3u);
    ASSERT_EQ(saved.valueData.size(), 3u);
    // An unordered_map has no fixed order, so the test asks that key i and value i belong
    // together, not that the keys come in a certain sequence.
    for (std::size_t i = 0; i < saved.keyData.size(); ++i) {
        EXPECT_EQ(saved.at(saved.keyData[i]), saved.valueData[i]);
    }

    WeaponNames loaded;
    loaded.keyData = saved.keyData;
    loaded.valueData = saved.valueData;
    loaded.AfterLoad();
    EXPECT_EQ(static_cast<const Map&>(loaded), static_cast<const Map&>(saved));
}

}  // namespace
