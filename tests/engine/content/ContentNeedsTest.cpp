// What registered types declare that content must give them beyond the JSON
// shape, and the limits every file is held to: each bad case is an error
// naming its file and field when the file loads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/ComponentDescription.h"
#include "engine/content/ReadContext.h"

namespace {

using namespace Engine;

// An unregistered base that registered types share.
class Seat : public Component {};
// Saddle and Cockpit both derive from Seat, so either one meets a need stated for the base.
class Saddle final : public Seat {};
class Cockpit final : public Seat {};
class Health final : public Component {};

class Pilot final : public Component {
public:
    // The word given to Requires is what the error says: "Pilot needs a seat on its object".
    // RequiresBelow also accepts a Health on the Pilot's own object, as Rider shows.
    static void Describe(ComponentDescription<Pilot>& description) {
        description.Requires<Seat>("seat").RequiresBelow<Health>();
    }
};

class Beacon final : public Component {
public:
    // Range applies to the field described just before it. On a list it checks the numbers inside
    // the elements, so [[0, 0], [0, -2]] fails at spots/1/1. Either "centre" or "spots" is enough
    // for RequiresOneOf, and the error for neither is placed at the first name in the list.
    static void Describe(ComponentDescription<Beacon>& description) {
        description.Field("range", &Beacon::Range)
            .Range(0, 10)
            .Field("spots", &Beacon::Spots)
            .Range(-1, 1)
            .Field("centre", &Beacon::Centre)
            .RequiresOneOf({"centre", "spots"});
    }
    float Range = 0.0f;
    std::vector<Vector2> Spots;
    Transform* Centre = nullptr;
};

class Panel final : public Component {
public:
    // The need looks one level up and no further: a Panel on the grandparent does not satisfy it.
    // A Panel on the root of a template has no parent there and still loads.
    static void Describe(ComponentDescription<Panel>& description) { description.RequiresOnParent<Panel>(); }
};

class Roster final : public Asset {
public:
    // RootComponent is a demand on the templates that "members" names, so a file without a Pilot
    // on its root is reported at its index in the list. Check sees the finished asset and suits
    // rules that span the whole list.
    static void Describe(AssetDescription<Roster>& description) {
        description.Field("members", &Roster::Members)
            .RootComponent<Pilot>()
            .Check([](const Roster& roster, ReadContext& context) {
                if (roster.Members.size() > 2) {
                    // The scope adds "members" to the path that Fail reports. It has to stay alive
                    // until Fail is called, or the error would not be placed at "/members".
                    auto scope = context.Enter("members");
                    context.Fail("holds more than two");
                }
            });
    }
    std::vector<const Template*> Members;
};

class Link final : public Asset {
public:
    // A Link can name another Link, which lets the last test build a chain of files as long as it
    // likes.
    static void Describe(AssetDescription<Link>& description) { description.Field("next", &Link::Next); }
    const Link* Next = nullptr;
};

// Built anew for each test, because registering the same type twice in one registry throws.
struct NeedsContent {
    ComponentRegistry Components;
    AssetRegistry Assets;
    NeedsContent() {
        Components.Register<Saddle>("Saddle");
        Components.Register<Cockpit>("Cockpit");
        Components.Register<Health>("Health");
        Components.Register<Pilot>("Pilot");
        Components.Register<Beacon>("Beacon");
        Components.Register<Panel>("Panel");
        Assets.Register<Roster>("Roster");
        Assets.Register<Link>("Link");
    }
};

// Wraps a list of components in a template with one root object. The second argument is pasted
// after the components array but inside the root, so it must begin with a comma, as in ', "scale":
// 0'.
std::string Object(const std::string& components, const std::string& more = "") {
    return R"({"template": "T", "root": {"name": "T", "components": [)" + components + "]" + more + "}}";
}

// A Pilot with both of its needs met. It stands above Cases because that table copies it during
// static initialisation, which runs in order of definition within a file.
const std::string Rider = Object(R"({"type": "Pilot"}, {"type": "Saddle"}, {"type": "Health"})");

// Gives a chain of exactly depth objects, the root included. An object adds two levels of JSON,
// itself and its children array, so Nested(65) stays near 131 levels and meets the limit of 64
// objects, while Nested(200) passes 400 levels and meets the parser's limit of 256 first.
std::string Nested(int depth) {
    std::string text = R"({"template": "Deep", "root": )";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "}";
}

// File must match exactly, Field is compared as a prefix and Message as a part of the text. An
// empty Field therefore accepts an error at any place in the file.
struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;  // the first one is loaded
    const char* File;                                        // empty: it loads
    const char* Field;
    const char* Message;
};

const std::vector<Case> Cases = {
    {"NeededComponentGivenThroughADerivedType", {{"t.json", Rider}}, "", "", ""},
    {"NeededComponentMissing",
     {{"t.json", Object(R"({"type": "Health"}, {"type": "Pilot"})")}},
     "t.json",
     "/root/components/1",
     "Pilot needs a seat on its object"},
    {"NeededBelowMissing",
     {{"t.json", Object(R"({"type": "Pilot"}, {"type": "Cockpit"})", R"(, "children": [{"name": "C"}])")}},
     "t.json",
     "/root/components/0",
     "Pilot needs a Health component on its object or below it"},
    {"NeededBelowFoundInANestedTemplate",
     {{"t.json", Object(R"({"type": "Pilot"}, {"type": "Cockpit"})",
                        R"(, "children": [{"name": "C", "children": [{"instance": "h.json"}]}])")},
      {"h.json", Object(R"({"type": "Health"})")}},
     "",
     "",
     ""},
    {"NeededOnTheParentMissing",
     {{"t.json", Object(R"({"type": "Panel"})", R"(, "children": [{"name": "A", "children": [
         {"name": "B", "components": [{"type": "Panel"}]}]}])")}},
     "t.json",
     "/root/children/0/children/0/components/0",
     "Panel needs a Panel component on its parent object"},
    {"NeededOnTheParentGiven",
     {{"t.json", Object(R"({"type": "Panel"})",
                        R"(, "children": [{"name": "A", "components": [{"type": "Panel"}]}])")}},
     "",
     "",
     ""},
    {"NumberOutOfRange",
     {{"t.json", Object(R"({"type": "Beacon", "range": 11, "spots": [[0, 0]]})")}},
     "t.json",
     "/root/components/0/range",
     "11 is outside 0..10"},
    {"ElementOutOfRange",
     {{"t.json", Object(R"({"type": "Beacon", "spots": [[0, 0], [0, -2]]})")}},
     "t.json",
     "/root/components/0/spots/1/1",
     "-2 is outside -1..1"},
    {"NoneOfTheNeededFields",
     {{"t.json", Object(R"({"type": "Beacon", "range": 1})")}},
     "t.json",
     "/root/components/0/centre",
     "required field is missing (give 'centre' or 'spots')"},
    {"ANamedTemplateWithoutTheRootComponent",
     {{"r.json", R"({"type": "Roster", "members": ["t.json", "h.json"]})"},
      {"t.json", Rider},
      {"h.json", Object(R"({"type": "Health"})")}},
     "r.json",
     "/members/1",
     "'h.json' has no Pilot component on its root"},
    {"AWholeAssetCheck",
     {{"r.json", R"({"type": "Roster", "members": ["t.json", "t.json", "t.json"]})"}, {"t.json", Rider}},
     "r.json",
     "/members",
     "holds more than two"},
    {"ObjectsNestedTooDeep", {{"t.json", Nested(65)}}, "t.json", "", "objects nested more than 64 deep"},
    {"ObjectsNestedTooDeepThroughAnInstance",
     {{"t.json", R"({"template": "T", "root": {"name": "T", "children": [{"instance": "d.json"}]}})"},
      {"d.json", Nested(64)}},
     "t.json",
     "/root/children/0/instance",
     "objects nested more than 64 deep with the objects of 'd.json'"},
    {"ValuesNestedTooDeepToParse",
     {{"t.json", Nested(200)}},
     "t.json",
     "/root",
     "values nested more than 256 deep"},
    {"ANumberTooLargeForADouble",
     {{"t.json", Object(R"({"type": "Beacon", "range": 1e999})")}},
     "t.json",
     "/root/components/0/range",
     "number overflow parsing '1e999'"},
    {"AZeroScale",
     {{"t.json", Object(R"({"type": "Health"})", R"(, "scale": 0)")}},
     "t.json",
     "/root/scale",
     "a scale lies between 0.001 and 1000"},
};

// Test names show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class ContentNeeds : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ContentNeeds, LoadingChecksWhatTheTypesNeed) {
    const Case& c = GetParam();
    ContentTesting::ContentFolder folder;
    // The whole set is written before the load, since the first file may name the others.
    for (const auto& [file, text] : c.Files) {
        folder.Write(file, text);
    }
    NeedsContent content;
    AssetDatabase database(folder.Path(), content.Components, content.Assets);
    const std::string& first = c.Files.front().first;
    auto load = [&] {
        // The file name picks the call: the cases name their roster files "r.json", and a new
        // asset case must also start with "r" to go through LoadAsset.
        if (first.starts_with("r")) {
            database.LoadAsset(first);
        } else {
            database.LoadTemplate(first);
        }
    };
    // The empty file name marks a case that must load, so there is no error to compare.
    if (std::string(c.File).empty()) {
        EXPECT_NO_THROW(load());
        return;
    }
    try {
        load();
        // Reached when the load throws nothing; without it such a case would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), c.File) << error.what();
        // Cutting the actual path to the expected length makes this a prefix test, so "/root" also
        // accepts a deeper path under it.
        EXPECT_EQ(error.Field().substr(0, std::string(c.Field).size()), c.Field) << error.what();
        EXPECT_NE(error.Message().find(c.Message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentNeeds, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

// With l0.json as the first file, l31.json is the 32nd and still allowed. Its "next" would open a
// 33rd, so the error is placed on that field and not in the file it names.
TEST(ContentNeedsLimits, FilesNamingEachOtherTooDeepAreRefusedAtTheLink) {
    ContentTesting::ContentFolder folder;
    for (int i = 0; i < 40; ++i) {
        folder.Write("l" + std::to_string(i) + ".json",
                     R"({"type": "Link", "next": "l)" + std::to_string(i + 1) + R"(.json"})");
    }
    // Ends the chain with a link that names nothing, so its length is the one thing wrong with it.
    folder.Write("l40.json", R"({"type": "Link"})");
    NeedsContent content;
    AssetDatabase database(folder.Path(), content.Components, content.Assets);
    try {
        database.LoadAsset("l0.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "l31.json") << error.what();
        EXPECT_EQ(error.Field(), "/next") << error.what();
        EXPECT_EQ(error.Message(), "files name each other more than 32 deep");
    }
}
