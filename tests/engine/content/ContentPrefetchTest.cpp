/*
 * Checks that files read ahead by a prefetch behave as if they had been read at the moment of use.
 * Take is compared with a direct ReadContentFile, both for good files and for the error text of
 * broken ones. The last test puts a database on top of a prefetch and sets it against one that
 * reads the folder itself. In all tests the files are written before the prefetch is made.
 */
#include "engine/content/ContentPrefetch.h"

#include <gtest/gtest.h>

#include <string>

#include "ContentFolder.h"
#include "TestContentTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ContentFile.h"

using namespace ContentTesting;
using Engine::detail::ContentFile;

namespace {

// What reading the file directly throws, or empty.
std::string DirectError(const std::filesystem::path& root, const std::string& file) {
    try {
        Engine::detail::ReadContentFile(root, file);
    } catch (const Engine::ContentError& error) {
        return error.what();
    }
    // Reading raised no ContentError; callers treat the empty text as "nothing went wrong".
    return "";
}

}  // namespace

TEST(ContentPrefetch, HandsOverEachFileOnceAsReadingItWouldHaveGivenIt) {
    ContentFolder folder;
    folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 12.5})");
    folder.Write("units/rifleman.json", R"({"template": "Rifleman", "root": {"name": "Rifleman"}})");
    folder.Write("notes.txt", "not content");
    Engine::ContentPrefetch prefetch(folder.Path());

    ContentFile rifle;
    ASSERT_TRUE(prefetch.Take("configs/rifle.json", rifle));
    EXPECT_EQ(rifle.FileKind, ContentFile::Kind::Asset);
    EXPECT_EQ(rifle.Type, "WeaponConfig");
    // Compares the whole parsed document with a fresh read, so a difference in any field would
    // show.
    EXPECT_EQ(rifle.Document, Engine::detail::ReadContentFile(folder.Path(), "configs/rifle.json").Document);
    ContentFile rifleman;
    ASSERT_TRUE(prefetch.Take("units/rifleman.json", rifleman));
    EXPECT_EQ(rifleman.FileKind, ContentFile::Kind::Template);
    EXPECT_EQ(rifleman.Type, "Rifleman");

    ContentFile again;
    EXPECT_FALSE(prefetch.Take("configs/rifle.json", again)) << "taken once";
    EXPECT_FALSE(prefetch.Take("notes.txt", again)) << "only JSON files";
    EXPECT_FALSE(prefetch.Take("configs/missing.json", again));
    // Both JSON files have been taken, and the text file was never counted.
    EXPECT_EQ(prefetch.Waiting(), 0u);
}

// A broken file fails the same way, when it is taken, not when it is read.
TEST(ContentPrefetch, ABrokenFileFailsWithTheErrorOfReadingIt) {
    struct Case {
        const char* File;
        const char* Text;
    };
    // In order: text that does not parse, a key given twice, an object with neither "type" nor
    // "template", and a number too large for a double.
    const Case cases[] = {
        {"bad/syntax.json", "{\"type\": \"WeaponConfig\",\n  \"damage\": }"},
        {"bad/twice.json", R"({"type": "WeaponConfig", "damage": 1, "damage": 2})"},
        {"bad/shapeless.json", R"({"damage": 1})"},
        {"bad/number.json", R"({"type": "WeaponConfig", "damage": 1e999})"},
    };
    ContentFolder folder;
    for (const Case& c : cases) {
        folder.Write(c.File, c.Text);
    }
    Engine::ContentPrefetch prefetch(folder.Path());
    for (const Case& c : cases) {
        const std::string expected = DirectError(folder.Path(), c.File);
        // Guards the comparison below: a file that reads without error would leave nothing to
        // compare with.
        ASSERT_FALSE(expected.empty()) << c.File;
        ContentFile content;
        try {
            prefetch.Take(c.File, content);
            ADD_FAILURE() << c.File << " was taken without its error";
        } catch (const Engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

TEST(ContentPrefetch, ADatabaseLoadsFromItWhatItWouldHaveReadItself) {
    ContentFolder folder;
    folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 12.5, "sounds": ["bang"]})");
    folder.Write("configs/rifleman.json",
                 R"({"type": "UnitConfig", "health": 100, "weapon": "configs/rifle.json"})");
    folder.Write("configs/broken.json", R"({"type": "UnitConfig", "health": "many"})");
    TestContent types;
    Engine::ContentPrefetch prefetch(folder.Path());
    Engine::AssetDatabase database(folder.Path(), types.Components, types.Assets);
    database.UsePrefetch(&prefetch);
    // Has no prefetch set, so it shows what reading the folder directly gives.
    Engine::AssetDatabase direct(folder.Path(), types.Components, types.Assets);

    // Changed after the prefetch read it: the database sees what was read.
    prefetch.Waiting();
    // The call to Waiting above must stay before this write. The test counts on the reading being
    // finished by then; otherwise the new damage of 99 could be the one that is picked up.
    folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 99, "sounds": ["bang"]})");
    // Loading the unit also loads the rifle it names as its weapon. That takes two of the three
    // files from the prefetch and leaves one waiting.
    const auto& rifleman = database.Load<UnitConfig>("configs/rifleman.json");
    EXPECT_EQ(rifleman.HitPoints, 100);
    ASSERT_NE(rifleman.Weapon, nullptr);
    EXPECT_FLOAT_EQ(rifleman.Weapon->Damage, 12.5f);
    EXPECT_EQ(prefetch.Waiting(), 1u) << "the broken file, not loaded yet";

    std::string prefetched;
    std::string read;
    try {
        database.Load<UnitConfig>("configs/broken.json");
    } catch (const Engine::ContentError& error) {
        prefetched = error.what();
    }
    try {
        direct.Load<UnitConfig>("configs/broken.json");
    } catch (const Engine::ContentError& error) {
        read = error.what();
    }
    // Both texts start empty, so if neither load threw they would be equal and the comparison
    // alone would pass.
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(prefetched, read);
}
