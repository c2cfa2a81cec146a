/*
 * Writes small JSON files into a content folder, loads them through an AssetDatabase and checks
 * what comes back. The first tests cover sharing, where one file means one object however it is
 * reached, and references that run in a circle. A table of broken files then goes through a single
 * parameterised test that compares the file, the field path and the message of the error thrown.
 * The last test looks at the database's list of errors, which keeps more than the one that was
 * thrown.
 */
#include "engine/content/AssetDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "TestContentTypes.h"

using namespace ContentTesting;

namespace {

// The database is built from the folder's path and the two type registries, so it must stay
// declared after them. GoogleTest creates a new fixture object for each test, so neither files nor
// loaded assets carry over. Files are written after the database is built and are read when a test
// loads them.
class AssetDatabaseTest : public ::testing::Test {
protected:
    ContentFolder _folder;
    TestContent _content;
    AssetDatabase _database{_folder.Path(), _content.Components, _content.Assets};
};

// Used both by the sharing test and by the broken case that names an asset where a template is
// wanted.
constexpr const char* Rifle = R"({"type": "WeaponConfig", "damage": 12.5, "sounds": ["bang"]})";

}  // namespace

TEST_F(AssetDatabaseTest, AssetsLoadOnceAndAreSharedByEveryoneWhoNamesThem) {
    _folder.Write("configs/rifle.json", Rifle);
    _folder.Write("configs/rifleman.json",
                  R"({"type": "UnitConfig", "health": 100, "weapon": "configs/rifle.json"})");
    // The sniper spells the rifle's path with "./" and "..". It must be reduced to the same path
    // the rifleman uses, or the database would load a second copy.
    _folder.Write("configs/sniper.json",
                  R"({"type": "UnitConfig", "health": 60, "weapon": "./configs/../configs/rifle.json"})");

    const auto& rifle = _database.Load<WeaponConfig>("configs/rifle.json");
    EXPECT_FLOAT_EQ(rifle.Damage, 12.5f);
    EXPECT_EQ(rifle.Sounds, std::vector<std::string>{"bang"});
    // Addresses are compared, not values: two equal copies would fail. The reference taken above
    // therefore has to stay valid while further assets load.
    EXPECT_EQ(&_database.Load<WeaponConfig>("configs/rifle.json"), &rifle);
    EXPECT_EQ(_database.Load<UnitConfig>("configs/rifleman.json").Weapon, &rifle);
    EXPECT_EQ(_database.Load<UnitConfig>("configs/sniper.json").Weapon, &rifle);
    // The call without a type must lead to the same object as the typed one.
    EXPECT_EQ(&_database.LoadAsset("configs/rifleman.json"),
              &_database.Load<UnitConfig>("configs/rifleman.json"));

    // Loaded once: a change on disk is not seen by this database.
    _folder.Write("configs/rifle.json", R"({"type": "WeaponConfig", "damage": 99, "sounds": ["bang"]})");
    // The damage stays 12.5 and not the 99 now on disk, so what is already loaded never changes
    // under those who point to it.
    EXPECT_FLOAT_EQ(_database.Load<WeaponConfig>("configs/rifle.json").Damage, 12.5f);
}

// Such a circle is allowed because these fields merely point at their targets. An "instance"
// child, by contrast, copies its template in, so a circle of those could not end and is reported
// in the cases below.
TEST_F(AssetDatabaseTest, ReferencesBetweenAssetsAndTemplatesMayLeadBackToWhereTheyStarted) {
    // unit config -> body template -> gun's weapon config -> its user, the unit config again.
    _folder.Write("configs/rifleman.json", R"({"type": "UnitConfig", "body": "units/rifleman.json",
                                              "weapon": "configs/rifle.json"})");
    _folder.Write("units/rifleman.json", R"({"template": "Rifleman", "root": {"name": "Rifleman",
        "components": [{"type": "Gun", "config": "configs/rifle.json", "shell": "effects/shell.json"}]}})");
    _folder.Write("configs/rifle.json",
                  R"({"type": "WeaponConfig", "damage": 3, "user": "configs/rifleman.json",
                                           "effect": "units/rifleman.json"})");
    _folder.Write("effects/shell.json", R"({"template": "Shell", "root": {"name": "Shell"}})");

    // This file's references lead back to itself, so a loader that had to finish a target before
    // anyone could point to it would never return.
    const auto& unit = _database.Load<UnitConfig>("configs/rifleman.json");
    const auto& rifle = _database.Load<WeaponConfig>("configs/rifle.json");
    const ContentTemplate& body = _database.LoadTemplate("units/rifleman.json");
    // The later loads must return the very objects that the first one already linked together.
    EXPECT_EQ(unit.Body, &body);
    EXPECT_EQ(unit.Weapon, &rifle);
    EXPECT_EQ(rifle.User, &unit);
    EXPECT_EQ(rifle.Effect, &body);

    Scene scene;
    GameObject& built = scene.Instantiate(*unit.Body);
    const Gun& gun = *built.GetComponent<Gun>();
    // Building an object from a template copies the component but not what it refers to: the gun
    // points at the shared config.
    EXPECT_EQ(gun.Config, &rifle);
    // The shell field holds the template itself, and an object is made from it when Instantiate is
    // called below.
    EXPECT_EQ(gun.Shell, &_database.LoadTemplate("effects/shell.json"));
    EXPECT_EQ(scene.Instantiate(*gun.Shell).Name(), "Shell");
    EXPECT_TRUE(_database.Errors().empty());
}

namespace {

// Names the load call a case makes. The wanted type is a template argument, fixed at compile time,
// so a table row can't carry it directly and the test switches on this instead.
enum class LoadAs { Template, Unit, Weapon };

// One set of files with the error expected from loading it. Path is what the test asks for and
// File is where the fault lies; they differ when the fault sits in a file reached from the first,
// as in TemplateCycle, which asks for a.json and blames b.json.
struct BrokenCase {
    const char* Name;
    // File name to contents. It is empty when the case is about a file that does not exist.
    std::map<std::string, std::string> Files;
    LoadAs Load;
    std::string Path;
    std::string File;   // expected in the error
    std::string Field;  // expected in the error
    std::string Message;
};

// GoogleTest finds this function by its name and argument type, and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.Name;
}

// Wraps the JSON of a root object into a whole template, which is why the field paths of the
// template cases start with /root.
std::string TemplateWith(const std::string& root) {
    return R"({"template": "T", "root": )" + root + "}";
}

const std::vector<BrokenCase> BrokenCases = {
    {"BadJson",
     {{"configs/unit.json", "{\"type\": \"UnitConfig\",\n  \"health\": 3,,\n}"}},
     LoadAs::Unit,
     "configs/unit.json",
     "configs/unit.json",
     "",
     "not valid JSON at line 2, column 15: syntax error while parsing object key - unexpected ','; expected "
     "string literal"},
    {"MemberGivenTwice",
     {{"t.json",
       TemplateWith(R"({"name": "A", "children": [{"name": "B", "position": [1, 2, 3], "components": []},
                                                          {"name": "C", "layer": 1, "layer": 2}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/children/1/layer",
     "'layer' is given twice"},
    {"NeitherTemplateNorAsset",
     {{"list.json", "[1, 2]"}},
     LoadAs::Unit,
     "list.json",
     "list.json",
     "",
     "neither a template (an object with \"template\") nor an asset (with \"type\")"},
    {"UnknownComponentType",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Rocket"}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/type",
     "unknown component type 'Rocket'"},
    {"UnknownAssetType",
     {{"a.json", R"({"type": "Rocket"})"}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/type",
     "unknown asset type 'Rocket'"},
    {"UnknownComponentField",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Health", "max": 1, "sped": 2}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/sped",
     "unknown field 'sped'"},
    {"UnknownObjectField",
     {{"t.json", TemplateWith(R"({"name": "A", "children": [{"name": "B", "colour": 1}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/children/0/colour",
     "unknown field 'colour'"},
    {"UnknownAssetField",
     {{"a.json", R"({"type": "UnitConfig", "armour": 2})"}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/armour",
     "unknown field 'armour'"},
    {"WrongFieldKind",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Health", "max": "lots"}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/max",
     "expected an integer, found string"},
    {"WrongTransformKind",
     {{"t.json", TemplateWith(R"({"name": "A", "scale": "big"})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/scale",
     "expected [x, y, z], found string"},
    {"MissingRequiredComponentField",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Health", "team": "Red"}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/max",
     "required field is missing"},
    {"MissingRequiredAssetField",
     {{"w.json", R"({"type": "WeaponConfig", "sounds": ["a"]})"}},
     LoadAs::Weapon,
     "w.json",
     "w.json",
     "/damage",
     "required field is missing"},
    {"MissingObjectName",
     {{"t.json", TemplateWith(R"({"name": "A", "children": [{"layer": 1}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/children/0/name",
     "required field is missing"},
    {"ReferenceToNoObject",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Gun", "muzzle": "Body/Gun"}],
                                 "children": [{"name": "Body"}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/muzzle",
     "no object 'Body/Gun' under the template root"},
    {"OverrideOfAMissingComponent",
     {{"u.json",
       TemplateWith(R"({"name": "U", "children": [{"name": "Body", "children": [{"name": "Hand"}]}]})")},
      {"t.json", TemplateWith(R"({"name": "A", "children": [{"instance": "u.json",
                                  "overrides": {"Body/Hand": {"Health": {"max": 1}}}}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/children/0/overrides/Body~1Hand/Health",
     "'Body/Hand' has no Health component"},
    {"MissingInstanceFile",
     {{"t.json", TemplateWith(R"({"name": "A", "children": [{"instance": "units/ghost.json"}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/children/0/instance",
     "no such file 'units/ghost.json'"},
    {"MissingAssetFile",
     {{"a.json", R"({"type": "UnitConfig", "weapon": "configs/ghost.json"})"}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/weapon",
     "no such file 'configs/ghost.json'"},
    {"MissingFileAskedFor", {}, LoadAs::Template, "nothing.json", "nothing.json", "", "no such file"},
    {"PathOutsideTheFolder",
     {{"a.json", R"({"type": "UnitConfig", "weapon": "../w.json"})"}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/weapon",
     "'../w.json' is not a path inside the content folder"},
    {"WrongAssetTypeInAField",
     {{"a.json", R"({"type": "UnitConfig", "weapon": "b.json"})"}, {"b.json", R"({"type": "UnitConfig"})"}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/weapon",
     "'b.json' is a UnitConfig, not a WeaponConfig"},
    {"WrongAssetTypeAskedFor",
     {{"b.json", R"({"type": "UnitConfig"})"}},
     LoadAs::Weapon,
     "b.json",
     "b.json",
     "/type",
     "is a UnitConfig, not a WeaponConfig"},
    {"AssetWhereATemplateIsWanted",
     {{"a.json", R"({"type": "UnitConfig", "body": "w.json"})"}, {"w.json", Rifle}},
     LoadAs::Unit,
     "a.json",
     "a.json",
     "/body",
     "'w.json' is an asset, not a template"},
    {"TemplateCycle",
     {{"a.json", TemplateWith(R"({"name": "A", "children": [{"instance": "b.json"}]})")},
      {"b.json",
       TemplateWith(R"({"name": "B", "children": [{"name": "C", "children": [{"instance": "a.json"}]}]})")}},
     LoadAs::Template,
     "a.json",
     "b.json",
     "/root/children/0/children/0/instance",
     "template cycle: a.json -> b.json -> a.json"},
    {"TemplateInsideItself",
     {{"a.json", TemplateWith(R"({"name": "A", "children": [{"instance": "a.json"}]})")}},
     LoadAs::Template,
     "a.json",
     "a.json",
     "/root/children/0/instance",
     "template cycle: a.json -> a.json"},
    {"EmptyRequiredComponentList",
     {{"t.json", TemplateWith(R"({"name": "A", "components": [{"type": "Gun", "barrels": []}]})")}},
     LoadAs::Template,
     "t.json",
     "t.json",
     "/root/components/0/barrels",
     "must not be empty"},
    {"EmptyRequiredAssetList",
     {{"w.json", R"({"type": "WeaponConfig", "damage": 1, "sounds": []})"}},
     LoadAs::Weapon,
     "w.json",
     "w.json",
     "/sounds",
     "must not be empty"},
    {"ErrorInANestedFileIsThatFilesOwn",
     {{"u.json", TemplateWith(R"({"name": "U", "components": [{"type": "Mover", "speed": true}]})")},
      {"t.json", TemplateWith(R"({"name": "A", "children": [{"instance": "u.json"}]})")}},
     LoadAs::Template,
     "t.json",
     "u.json",
     "/root/components/0/speed",
     "expected a number, found boolean"},
};

// Joins the fixture above with a parameter, so each row runs with its own empty folder and fresh
// database.
class BrokenContentTest : public AssetDatabaseTest, public ::testing::WithParamInterface<BrokenCase> {};

}  // namespace

TEST_P(BrokenContentTest, IsReportedWithTheFileAndTheFieldPath) {
    const BrokenCase& broken = GetParam();
    // The files are all in place before the load, so a case may refer to them in either direction.
    for (const auto& [file, text] : broken.Files) {
        _folder.Write(file, text);
    }
    std::function<void()> load = [&] {
        switch (broken.Load) {
            case LoadAs::Template:
                _database.LoadTemplate(broken.Path);
                break;
            case LoadAs::Unit:
                _database.Load<UnitConfig>(broken.Path);
                break;
            case LoadAs::Weapon:
                _database.Load<WeaponConfig>(broken.Path);
                break;
        }
    };
    try {
        load();
        // Reached when the load did not throw. FAIL also returns from the test, so the handler's
        // checks are skipped.
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), broken.File);
        EXPECT_EQ(error.Field(), broken.Field);
        EXPECT_EQ(error.Message(), broken.Message);
        // The text of what() joins the parts with ": " and drops an empty field. For
        // MissingRequiredAssetField it reads "w.json: /damage: required field is missing".
        std::string where = broken.Field.empty() ? broken.File : broken.File + ": " + broken.Field;
        EXPECT_EQ(std::string(error.what()), where + ": " + broken.Message);
    }
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AssetDatabaseTest, LoadingAFileKeepsEveryErrorInItAndThrowsTheFirstEachTime) {
    // Five separate faults, spread over the root, its components and both children, so reading has
    // to go on after the first one.
    _folder.Write("t.json", TemplateWith(R"({"name": "A",
        "components": [{"type": "Health"}, {"type": "Gun", "muzzle": "Nowhere"}],
        "children": [{"name": "B", "position": [1, "x", 3], "components": [{"type": "Mover", "tint": "#12"}]},
                     {"name": "C", "junk": 1}]})"));
    // The order is not that of the text. Faults in the objects themselves come first, through the
    // whole tree, then those in components, from the root's down to the child's. That puts the
    // child's position before the root's missing "max", although the components are written
    // earlier in the file.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"/root/children/0/position/1", "expected a number, found string"},
        {"/root/children/1/junk", "unknown field 'junk'"},
        {"/root/components/0/max", "required field is missing"},
        {"/root/components/1/muzzle", "no object 'Nowhere' under the template root"},
        {"/root/children/0/components/0/tint",
         "'#12' is not a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    };
    // The second attempt must throw the same first error again and not return a half-read
    // template.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            _database.LoadTemplate("t.json");
            FAIL() << "no error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Field(), expected.front().first);
        }
    }
    std::vector<std::pair<std::string, std::string>> found;
    for (const ContentError& error : _database.Errors()) {
        EXPECT_EQ(error.File(), "t.json");
        found.emplace_back(error.Field(), error.Message());
    }
    // Five entries after two attempts: a repeated load must not add its errors to the list again,
    // or there would be ten. Comparing whole vectors checks the order as well.
    EXPECT_EQ(found, expected);
}
