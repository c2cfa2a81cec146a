// Broken content, one fault per case, in a copy of the shipped content: both
// `volley validate` and the game itself must refuse it with exit status 1
// and a message that names the file and the field, never crash or hang.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "VolleyRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using VolleyRun::RunResult;
using VolleyRun::RunVolley;

// A scratch folder of its own, unique however many runs share the machine.
class ScratchFolder {
public:
    // mkdtemp creates the folder and writes its real name over the six X's in place, which is why
    // the pattern is a mutable string and not a literal.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "volley-badcontent-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        // Stored only after mkdtemp has filled in the X's; before that the string names no folder.
        _path = pattern;
    }
    // One test takes all permissions off content/units, and remove_all could not look inside it
    // then, so the owner's rights come back first. Both calls take an error_code because a
    // destructor must not throw; where the folder does not exist, the failed permissions call is
    // simply dropped.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(_path / "content" / "units", fs::perms::owner_all, ignored);
        fs::remove_all(_path, ignored);
    }
    // The object owns its folder on disk. A copy would share the path, and the first of the two to
    // be destroyed would delete the folder under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// A file that cannot be opened reads as empty input, which json::parse rejects with an exception,
// so a wrong path fails the case instead of yielding an empty document.
json Read(const fs::path& file) {
    return json::parse(std::ifstream(file));
}
// The temporary stream is closed at the end of the statement, so the program started afterwards
// reads a finished file. Numbers must be finite: dump writes infinity as null, which would be a
// different fault from the one intended.
void Write(const fs::path& file, const json& document) {
    std::ofstream(file) << document.dump(2);
}

// The pointer of the named child of `node` ("/children/2"), and the child.
json& Child(json& node, const std::string& name, std::string& pointer) {
    // On a node without children this inserts a null, whose size is 0, so the search falls through
    // to the exception below.
    json& children = node["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].value("name", "") == name) {
            // Appends and never resets, so successive calls build one path: "/root" becomes
            // "/root/children/2", then "/root/children/2/children/0". The caller has to set the
            // starting text.
            pointer += "/children/" + std::to_string(i);
            return children[i];
        }
    }
    // Throwing stops the case at once when the shipped content no longer has the node, before
    // either program is run on an edit that was never made.
    throw std::runtime_error("no child " + name);
}
// Gives the position of the first component of that type. The node is const, so operator[] inserts
// nothing here: "components" must exist and each entry must have a "type".
std::size_t ComponentIndex(const json& node, const std::string& type) {
    const json& components = node["components"];
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i]["type"] == type) {
            return i;
        }
    }
    throw std::runtime_error("no component " + type);
}

// Edits one file of the content copy in place; returns "FILE: FIELD", what
// both error messages must begin with.
using Mutation = std::function<std::string(const fs::path& content)>;

struct Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* Name;
    // Runs inside the test on that test's own copy; building the list of cases touches no file.
    Mutation Mutate;
};

constexpr const char* Level = "levels/open_field.json";

// Applies `edit` to the first level's file; `edit` returns the field pointer.
Mutation EditLevel(std::function<std::string(json& root)> edit) {
    // The edit is captured by value because the returned function is kept in the static list of
    // cases, long after this call's argument is gone.
    return [edit](const fs::path& content) {
        json level = Read(content / Level);
        // The edit gets a reference into `level`, so its changes are part of what is written next.
        // The text it returns may go on past the pointer with ": " and the wording of the error.
        std::string pointer = edit(level["root"]);
        Write(content / Level, level);
        return std::string(Level) + ": " + pointer;
    };
}

// The same read, edit and write cycle as EditLevel, applied to the unit's file; `root` is again
// the node under "root", so pointers start with "/root".
Mutation EditRifleman(std::function<std::string(json& root)> edit) {
    return [edit](const fs::path& content) {
        json unit = Read(content / "units/rifleman.json");
        std::string pointer = edit(unit["root"]);
        Write(content / "units/rifleman.json", unit);
        return "units/rifleman.json: " + pointer;
    };
}

// The walkable surface of the first level.
json& Surface(json& root, std::string& pointer) {
    // Overwrites whatever the caller passed, unlike Child, which appends; callers can hand in an
    // empty string.
    pointer = "/root";
    // The inner call finishes before the outer one starts, so the segment for Environment is
    // appended before the one for Walkable.
    json& walkable = Child(Child(root, "Environment", pointer), "Walkable", pointer);
    pointer += "/components/" + std::to_string(ComponentIndex(walkable, "NavMeshSurface"));
    // A reference into the caller's document, so assigning to its fields edits the level. Adding
    // or erasing components would invalidate it.
    return walkable["components"][ComponentIndex(walkable, "NavMeshSurface")];
}

Mutation SurfaceSize(double side) {
    return EditLevel([side](json& root) {
        std::string pointer;
        // Both sides get the same value, so both are at fault; the expected pointer names index 0,
        // the first of the two. The 3e38 case is still a finite number, even as a float, so it has
        // to be refused for its range and not as unreadable.
        Surface(root, pointer)["size"] = {side, side};
        return pointer + "/size/0";
    });
}

// A terrain on the first level's ground with one bad feature; `field` is the
// feature's field at fault and `message` what the error says.
Mutation BadTerrainFeature(json feature, const std::string& field, const std::string& message) {
    return EditLevel([feature, field, message](json& root) {
        std::string pointer = "/root";
        json& environment = Child(root, "Environment", pointer);
        // In these nested braces a list of pairs that start with a string becomes an object and
        // other lists become arrays. The extra pair of braces around the component makes
        // "components" an array of one.
        environment["children"].push_back(
            {{"name", "Terrain"},
             {"components", {{{"type", "Terrain"}, {"size", {60, 60}}, {"features", {feature}}}}}});
        // The size is read after the push, so size - 1 is the new node. If Environment is child 0
        // and had three children, the text is
        // "/root/children/0/children/3/components/0/features/0/radius: 0 is outside 1..500".
        return pointer + "/children/" + std::to_string(environment["children"].size() - 1) +
               "/components/0/features/0" + field + ": " + message;
    });
}

Mutation RootScale(double scale) {
    return EditLevel([scale](json& root) {
        // One number stands for the scale on every axis, so the pointer ends at "scale" without an
        // index.
        root["scale"] = scale;
        return std::string("/root/scale");
    });
}

Mutation RemoveUnitComponent(const std::string& type) {
    return EditRifleman([type](json& root) {
        // Erasing shifts later components down by one. The expected pointer is component 0
        // whichever type was removed, since an absent component has no index of its own to report.
        root["components"].erase(ComponentIndex(root, type));
        return std::string("/root/components/0");
    });
}

Mutation ReplaceText(const std::string& file, const std::string& from, const std::string& to,
                     const std::string& field) {
    // Works on the raw text because the json type cannot carry the value needed: 1e999 does not
    // fit a double, so it could be neither parsed nor dumped. With the arguments used below,
    // `"_power": 5` turns into `"_power": 1e999, "_unused": 5`; the old number becomes the value
    // of the extra key and the file stays well-formed.
    return [=](const fs::path& content) {
        std::stringstream text;
        text << std::ifstream(content / file).rdbuf();
        std::string replaced = text.str();
        std::size_t at = replaced.find(from);
        // Without this check the content would stay intact, and the case would fail later with a
        // misleading message.
        if (at == std::string::npos) {
            throw std::runtime_error(from + " not in " + file);
        }
        // Replaces the first occurrence and leaves later ones alone.
        replaced.replace(at, from.size(), to);
        // Opening for output truncates the file, so the whole text has to be in memory by now.
        std::ofstream(content / file) << replaced;
        return file + ": " + field;
    };
}

// For files that are not templates: the edit receives the whole document, so its pointers start at
// the top, as in "/_weapons", and not at "/root".
Mutation EditAsset(const std::string& file, std::function<std::string(json& asset)> edit) {
    return [=](const fs::path& content) {
        json asset = Read(content / file);
        std::string pointer = edit(asset);
        Write(content / file, asset);
        return file + ": " + pointer;
    };
}

// Built on the first call and shared afterwards. To add a case, give it a name, one edit and the
// exact start of the error that both programs print for it.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"LevelWithoutLevelPoints", EditLevel([](json& root) {
             std::string pointer = "/root";
             // The pointer is needed by Child but not by the result: what is removed sits on
             // Points, while the error is expected on the root's own component 0.
             Child(root, "Points", pointer)["components"] = json::array();
             return std::string("/root/components/0: Level needs a LevelPoints component");
         })},
        {"WaypointWithoutItsCentre", EditLevel([](json& root) {
             std::string pointer = "/root";
             json& stop = Child(Child(Child(root, "Enemy", pointer), "Route", pointer), "Stop0", pointer);
             // Only the key goes; the component and its other fields stay, so that nothing else is
             // wrong with the waypoint.
             stop["components"][0].erase("_centerPoint");
             return pointer + "/components/0/_centerPoint: required field is missing";
         })},
        {"SurfaceOfSizeZero", SurfaceSize(0.0)},
        {"SurfaceOfHugeSize", SurfaceSize(3e38)},
        {"SurfaceTenKilometresWide", SurfaceSize(1e4)},
        {"LevelScaledToZero", RootScale(0.0)},
        {"LevelScaledHuge", RootScale(1e30)},
        // Each scale and size is allowed alone; together they span 70 km,
        // which only building the level finds.
        {"WalkableGroundTooLargeInTheWorld", EditLevel([](json& root) {
             std::string pointer = "/root";
             Child(root, "Environment", pointer)["scale"] = 1000;
             // No single field is at fault here, so the message follows the file's name directly.
             return std::string("the navigation mesh cannot be built");
         })},
        {"TerrainHillOfNoRadius",
         BadTerrainFeature({{"kind", "hill"}, {"at", {0, 0}}, {"radius", 0}, {"height", 3}}, "/radius",
                           "0 is outside 1..500")},
        {"TerrainValleyOfOnePoint",
         BadTerrainFeature({{"kind", "valley"}, {"points", {{0, 0}}}, {"width", 8}, {"depth", 2}}, "/points",
                           "a valley's points are a list of 2 to 256")},
        {"TerrainFeatureOfUnknownKind",
         BadTerrainFeature({{"kind", "crater"}}, "/kind", "unknown terrain feature 'crater'")},
        {"UnitWithoutPresenter", RemoveUnitComponent("InfantryPresenter")},
        {"UnitWithoutAgent", RemoveUnitComponent("NavMeshAgent")},
        // The view sits on the soldier's figure, a template nested in the unit.
        {"FigureWithoutItsView",
         [](const fs::path& content) {
             json figure = Read(content / "units/soldier_figure.json");
             // The figure's file is edited, yet the error is expected in the unit that nests it,
             // at the presenter that needs the view.
             figure["root"]["components"].erase(ComponentIndex(figure["root"], "InfantryView"));
             Write(content / "units/soldier_figure.json", figure);
             // Read only to find the presenter's index for the message; this file is not changed.
             json unit = Read(content / "units/rifleman.json");
             return "units/rifleman.json: /root/components/" +
                    std::to_string(ComponentIndex(unit["root"], "InfantryPresenter")) +
                    ": InfantryPresenter needs an InfantryView";
         }},
        {"SoldierWithoutTheAnimationOfItsWeapon",
         [](const fs::path& content) {
             // The rifleman carries an M5: drop its entry from the animation table.
             json unit = Read(content / "units/rifleman.json");
             // These are references into `unit`, so the erasures below are saved by the Write that
             // follows.
             json& builder =
                 unit["root"]["components"][ComponentIndex(unit["root"], "InfantryWeaponBuilder")];
             json& animations = builder["_weaponAnimations"];
             for (std::size_t i = 0; i < animations["keyData"].size(); ++i) {
                 if (animations["keyData"][i] == "M5") {
                     // Keys and values are parallel arrays matched by index. Dropping the key
                     // alone would leave lists of unequal length and pair later weapons with the
                     // wrong animation, which is another fault than the one under test.
                     animations["keyData"].erase(i);
                     animations["valueData"].erase(i);
                     break;
                 }
             }
             Write(content / "units/rifleman.json", unit);
             // The soldier's name follows; the message ends with the table and the weapon.
             return std::string(Level) + ": the level cannot be built: ";
         }},
        {"AgentRadiusHuge", EditRifleman([](json& root) {
             const std::size_t agent = ComponentIndex(root, "NavMeshAgent");
             root["components"][agent]["radius"] = 1e6;
             return "/root/components/" + std::to_string(agent) + "/radius";
         })},
        // Two armies that are one could never be decided.
        {"BothArmiesTheSame", EditLevel([](json& root) {
             // The enemy side keeps its own setting, which already names "Enemy", so changing this
             // one field makes the two equal.
             root["components"][ComponentIndex(root, "Level")]["_playerLevelUnits"] = "Enemy";
             return std::string(
                 "the level cannot be built: _playerLevelUnits: names the same army as _enemyLevelUnits");
         })},
        {"PlayerWithoutSquads", EditLevel([](json& root) {
             std::string pointer = "/root";
             // The squads are expected on Player's first component; the pointer returned below
             // repeats that index, so the two must change together.
             Child(root, "Player", pointer)["components"][0]["_squads"] = json::array();
             return pointer + "/components/0/_squads: must not be empty";
         })},
        {"PlayerSquadListedTwice", EditLevel([](json& root) {
             std::string pointer = "/root";
             json& squads = Child(root, "Player", pointer)["components"][0]["_squads"];
             squads.push_back(squads[0]);
             // The later copy is the one reported. With two squads the copy lands at index 2, and
             // its first unit is already taken by squad 0, giving "/_squads/2/units/0".
             return pointer + "/components/0/_squads/" + std::to_string(squads.size() - 1) +
                    "/units/0: this unit is already in a squad";
         })},
        {"PlayerSquadWithoutUnits", EditLevel([](json& root) {
             std::string pointer = "/root";
             // The squad itself stays in the list, so this tests the check on its units and not
             // the one on an empty squad list.
             Child(root, "Player", pointer)["components"][0]["_squads"][0]["units"] = json::array();
             return pointer + "/components/0/_squads/0/units: must not be empty";
         })},
        {"ChildrenNestedTwentyThousandDeep",
         [](const fs::path& content) {
             // Assembled as plain text, so the test itself never has to build or walk a tree this
             // deep; only the program under test does.
             std::string deep = R"({"template": "Deep", "root": )";
             for (int i = 0; i < 20000; ++i) {
                 deep += R"({"name": "N", "children": [)";
             }
             for (int i = 0; i < 20000; ++i) {
                 // Each "]}" closes one children array and the node that holds it; the brace after
                 // the loop closes the document.
                 deep += "]}";
             }
             deep += "}";
             std::ofstream(content / Level) << deep;
             // Just the beginning of the pointer. The check is a substring search, so the program
             // may stop at any depth and print a longer path.
             return std::string(Level) + ": /root/children/0";
         }},
        {"NumberTooLargeForADouble", ReplaceText("configs/units/rifleman.json", "\"_power\": ",
                                                 "\"_power\": 1e999, \"_unused\": ", "/_power")},
        {"WeaponMissingFromTheFactory",
         EditAsset("configs/infantry_weapon_factory.json",
                   [](json& asset) {
                       // Keys and values lose their last entry together to stay paired. The
                       // expected message names 'Shotgun', so that weapon has to remain the last
                       // key in the shipped file.
                       asset["_weapons"]["keyData"].erase(asset["_weapons"]["keyData"].size() - 1);
                       asset["_weapons"]["valueData"].erase(asset["_weapons"]["valueData"].size() - 1);
                       return std::string("/_weapons: has no weapon for 'Shotgun'");
                   })},
        {"EmptyConfigAssetsList", EditAsset("game/config_assets.json",
                                            [](json& asset) {
                                                asset["_scriptables"] = json::array();
                                                return std::string("/_scriptables: must not be empty");
                                            })},
        {"DuplicatedConfigAsset", EditAsset("game/config_assets.json",
                                            [](json& asset) {
                                                // Entry 1 has to be the UnitsPanicServiceConfig
                                                // asset for the message to match. The copy goes to
                                                // the end, and the error is expected there, not at
                                                // the original.
                                                asset["_scriptables"].push_back(asset["_scriptables"][1]);
                                                return "/_scriptables/" +
                                                       std::to_string(asset["_scriptables"].size() - 1) +
                                                       ": a second UnitsPanicServiceConfig";
                                            })},
        {"ConfigAssetsListLackingACatalogue",
         EditAsset("game/config_assets.json",
                   [](json& asset) {
                       // Relies on the LevelsCatalogsCatalog asset being listed first.
                       asset["_scriptables"].erase(0);
                       return std::string("/_scriptables: lists no LevelsCatalogsCatalog");
                   })},
        // The game's sounds come from the library: without it no level can start.
        {"ConfigAssetsListLackingTheSoundLibrary",
         EditAsset("game/config_assets.json",
                   [](json& asset) {
                       auto& list = asset["_scriptables"];
                       // Removed by its path and not by index, so this case does not depend on the
                       // order of the list.
                       list.erase(std::remove(list.begin(), list.end(), "configs/sound_library.json"),
                                  list.end());
                       return std::string("/_scriptables: lists no SoundLibrary");
                   })},
        // A button laid out at the end of the world is out of every finger's reach.
        {"ScreenAnchoredFarAway",
         [](const fs::path& content) {
             json canvas = Read(content / "ui/main_canvas.json");
             std::string pointer = "/root";
             json& safeArea = Child(canvas["root"], "SafeArea", pointer);
             const std::size_t rect = ComponentIndex(safeArea, "RectTransform");
             // Finite and within a float's range, so the file parses and the value must be caught
             // by a limit on anchors. The pointer names index 0, the x part.
             safeArea["components"][rect]["anchorMax"] = {3e38, 3e38};
             Write(content / "ui/main_canvas.json", canvas);
             return "ui/main_canvas.json: " + pointer + "/components/" + std::to_string(rect) +
                    "/anchorMax/0";
         }},
        // A missile that cannot be steered leaves the player nothing to do.
        {"MissileThatCannotTurn",
         EditAsset("game/game_scene.json",
                   [](json& asset) {
                       asset["rotationSpeed"] = {0, 0, 0};
                       return std::string("/rotationSpeed: the missile must turn: x and y cannot be 0");
                   })},
        {"MissilePitchRangeEmpty",
         EditAsset("game/game_scene.json",
                   [](json& asset) {
                       asset["minMaxClamp"] = {10, 10};
                       return std::string("/minMaxClamp: the lowest pitch must be below the highest");
                   })},
        {"CatalogueListingAUnitAsALevel",
         EditAsset("levels/main_catalog.json",
                   [](json& asset) {
                       // The path leads to a file that exists but is of another kind, so the error
                       // is about what it holds and not about a file that cannot be found.
                       asset["_levels"][0] = "units/rifleman.json";
                       return std::string(
                           "/_levels/0: 'units/rifleman.json' has no Level component on its root");
                   })},
    };
    return cases;
}

// Test names show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class BadContent : public ::testing::TestWithParam<Case> {
protected:
    // googletest makes a new fixture object for each test, so each case edits a fresh copy, and
    // neither the shipped folder nor another case sees its changes.
    void SetUp() override {
        _content = _scratch.Path() / "content";
        fs::copy(VOLLEY_CONTENT_DIR, _content, fs::copy_options::recursive);
    }

    // The game at the first level, as a player would start it; a hang is
    // cut off and fails the case.
    RunResult RunGame(const fs::path& content) const {
        // Saved progress and analytics go to the scratch folder too, so a run neither reads nor
        // alters the files of whoever runs the tests.
        const fs::path dir = _scratch.Path();
        return RunVolley("--headless --autoplay --levels 1 --content " + content.string() + " --prefs " +
                         (dir / "prefs.json").string() + " --analytics " +
                         (dir / "analytics.jsonl").string());
    }

    // Its destructor deletes the folder when the test ends, along with the copy that `_content`
    // points to.
    ScratchFolder _scratch;
    fs::path _content;
};

}  // namespace

TEST_P(BadContent, ValidateAndTheGameRefuseItNamingTheFileAndField) {
    // Must come before both runs: it breaks the copy and returns the text they are expected to
    // print.
    const std::string where = GetParam().Mutate(_content);

    RunResult validate = RunVolley("validate " + _content.string());
    // Exactly 1 is required: a crash would not end with this status, and usage errors end with 2.
    EXPECT_EQ(validate.Status, 1) << validate.Output;
    // The match starts at the program's error prefix, so the file and field must be the first
    // thing the error says; more text may follow.
    EXPECT_NE(validate.Output.find("volley: error: " + where), std::string::npos)
        << "expected: " << where << "\n"
        << validate.Output;

    // The earlier checks are EXPECTs, so the game is run even when validation went wrong, and one
    // failure report shows both.
    RunResult game = RunGame(_content);
    EXPECT_EQ(game.Status, 1) << game.Output;
    EXPECT_NE(game.Output.find("volley: error: " + where), std::string::npos) << "expected: " << where << "\n"
                                                                              << game.Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

// Folders rather than files.
class BadContentFolder : public BadContent {};

TEST_F(BadContentFolder, AnEmptyFolderFailsValidationAndTheGame) {
    const fs::path empty = _scratch.Path() / "empty";
    fs::create_directories(empty);
    RunResult validate = RunVolley("validate " + empty.string());
    EXPECT_EQ(validate.Status, 1) << validate.Output;
    // The folder is compared in its generic form, with forward slashes.
    EXPECT_NE(validate.Output.find("volley: error: " + empty.generic_string() + ": holds no content files"),
              std::string::npos)
        << validate.Output;
    EXPECT_NE(validate.Output.find("0 files checked, 1 errors"), std::string::npos) << validate.Output;

    RunResult game = RunGame(empty);
    EXPECT_EQ(game.Status, 1) << game.Output;
    // The game begins with its list of config assets, so on the same empty folder it names that
    // file where validation names the folder.
    EXPECT_NE(game.Output.find("volley: error: game/config_assets.json: no such file"), std::string::npos)
        << game.Output;
}

TEST_F(BadContentFolder, APathLongerThanTheSystemAllowsIsAnError) {
    std::string longPath = _content.string();
    // Each step adds 7 characters, so the loop stops at most 7 past PATH_MAX. The folders are
    // never created; the length of the name is what the system rejects.
    while (longPath.size() <= PATH_MAX) {
        longPath += "/deeper";
    }
    RunResult validate = RunVolley("validate " + longPath);
    // The output repeats the path of over PATH_MAX characters, so a failure shows just its first
    // 200.
    EXPECT_EQ(validate.Status, 1) << validate.Output.substr(0, 200);
    EXPECT_NE(validate.Output.find("volley: error: " + longPath + ": "), std::string::npos);
    RunResult game = RunGame(longPath);
    EXPECT_EQ(game.Status, 1) << game.Output.substr(0, 200);
    EXPECT_NE(game.Output.find("volley: error: " + longPath + ": "), std::string::npos);
}

TEST_F(BadContentFolder, AnUnreadableSubfolderIsAnErrorNamingIt) {
    fs::permissions(_content / "units", fs::perms::none);
    // Permission bits do not stop root. If the folder can still be read, the fault does not exist
    // and the test is skipped rather than failed.
    if (access((_content / "units").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads any folder (root)";
    }
    RunResult validate = RunVolley("validate " + _content.string());
    EXPECT_EQ(validate.Status, 1) << validate.Output;
    EXPECT_NE(validate.Output.find("volley: error: units: cannot be read"), std::string::npos)
        << validate.Output;
    RunResult game = RunGame(_content);
    EXPECT_EQ(game.Status, 1) << game.Output;
    // Looser than the check on validation: any error of the program will do, as no file or folder
    // is asked for here.
    EXPECT_NE(game.Output.find("volley: error: "), std::string::npos) << game.Output;
}

// The control for the other tests: the untouched copy passes, so a refusal elsewhere comes from
// the edit.
TEST_F(BadContentFolder, TheShippedContentIsClean) {
    RunResult validate = RunVolley("validate " + _content.string());
    EXPECT_EQ(validate.Status, 0) << validate.Output;
    // The number of files is left open, so adding content does not break the test.
    EXPECT_NE(validate.Output.find(" files checked, 0 errors"), std::string::npos) << validate.Output;
}
