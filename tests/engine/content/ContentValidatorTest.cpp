/*
 * Checks the report that a validator makes for a whole folder of content. One test mixes good and
 * broken files and compares the full lists of errors and of checked files, including their order.
 * The other looks at a folder without errors and at one that does not exist. Errors are collected
 * in the report, so one bad file does not stop the others from being checked.
 */
#include "engine/content/ContentValidator.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "TestContentTypes.h"

using namespace ContentTesting;

namespace {

using Checked = std::tuple<std::string, std::string, std::string, bool>;

// Flattens the report's entries into tuples, so a single comparison covers names, kinds, types,
// results and order, and a failure can print them.
std::vector<Checked> CheckedFiles(const ContentValidator::Report& report) {
    std::vector<Checked> files;
    for (const auto& file : report.Files) {
        files.emplace_back(file.File, file.Kind, file.Type, file.Ok);
    }
    return files;
}

}  // namespace

TEST(ContentValidator, ReportsEveryErrorOfAFolderAndListsWhatItChecked) {
    ContentFolder folder;
    // A good template whose gun refers to its own root, which does have a Health. It must stay out
    // of the errors.
    folder.Write("units/rifleman.json", R"({"template": "Rifleman", "root": {"name": "Rifleman",
        "components": [{"type": "Health", "max": 100}, {"type": "Gun", "health": "."}]}})");
    folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 2, "sounds": ["bang"]})");
    // Two errors in one file.
    folder.Write("configs/broken.json", R"({"type": "UnitConfig", "health": "lots", "armour": 1})");
    // Loads, but its gun wants a Health component that "Arm" lacks: only building finds it.
    folder.Write("units/armless.json", R"({"template": "Armless", "root": {"name": "Armless",
        "components": [{"type": "Gun", "health": "Arm"}], "children": [{"name": "Arm"}]}})");
    // Fails through the template it nests; the error is reported once, as that file's.
    folder.Write("squads/squad.json", R"({"template": "Squad", "root": {"name": "Squad",
        "children": [{"instance": "units/zombie.json"}]}})");
    // No component is registered as "Brain", so the error lies on the "type" field of that
    // component.
    folder.Write("units/zombie.json", R"({"template": "Zombie", "root": {"name": "Zombie",
        "components": [{"type": "Brain"}]}})");
    // The missing value makes the whole text unreadable, so the report can give neither a kind nor
    // a type for this file, and its error has no field.
    folder.Write("levels/bad.json", "{\"template\": \"Bad\",\n\"root\": }");
    folder.Write("README.txt", "not content");

    TestContent content;
    ContentValidator validator(content.Components, content.Assets);
    ContentValidator::Report report = validator.Validate(folder.Path());

    // Keeps file and field but not the message, so a change of wording does not break this test.
    std::vector<std::pair<std::string, std::string>> errors;
    for (const ContentError& error : report.Errors) {
        errors.emplace_back(error.File(), error.Field());
    }
    // The order is part of the check and is not purely by name: armless.json comes after
    // zombie.json. The squad file has no entry, although the list below marks it as failed.
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, std::string>>{
                          {"configs/broken.json", "/health"},
                          {"configs/broken.json", "/armour"},
                          {"levels/bad.json", ""},
                          {"units/zombie.json", "/root/components/0/type"},
                          {"units/armless.json", "/root/components/0/health"},
                      }));
    EXPECT_FALSE(report.Ok());
    // The checked files are sorted by path and leave out the text file. A file that parses shows
    // its kind and type even when it fails.
    EXPECT_EQ(CheckedFiles(report), (std::vector<Checked>{
                                        {"configs/broken.json", "asset", "UnitConfig", false},
                                        {"configs/rifle.json", "asset", "WeaponConfig", true},
                                        {"levels/bad.json", "", "", false},
                                        {"squads/squad.json", "template", "Squad", false},
                                        {"units/armless.json", "template", "Armless", false},
                                        {"units/rifleman.json", "template", "Rifleman", true},
                                        {"units/zombie.json", "template", "Zombie", false},
                                    }));
}

TEST(ContentValidator, ACleanFolderIsOkAndAMissingOneIsAnError) {
    ContentFolder folder;
    folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 2, "sounds": ["bang"]})");
    TestContent content;
    ContentValidator validator(content.Components, content.Assets);

    ContentValidator::Report clean = validator.Validate(folder.Path());
    EXPECT_TRUE(clean.Ok());
    EXPECT_EQ(clean.Files.size(), 1u);

    // A folder that does not exist gives a normal report with one error; the call does not throw.
    ContentValidator::Report missing = validator.Validate(folder.Path() / "nowhere");
    // Stops the test here if the count is wrong, since the next line reads the first error.
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Errors[0].Message(), "no such folder");
    EXPECT_TRUE(missing.Files.empty());
}
