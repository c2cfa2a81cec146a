/*
 * Runs JSON snippets through an asset database and checks how UnitConfig's fields are decoded or
 * refused. Two tables drive two parameterised suites: a good case carries a callback that inspects
 * the loaded asset, a bad case the field path and exact message of the ContentError it must raise.
 * Both suites share a fixture that wraps the snippet in unit.json and loads it, so a case holds
 * only the fields under test. gtest builds a new fixture for each case, so no folder or database
 * carries over.
 */
#include "engine/content/FieldKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "TestContentTypes.h"

using namespace ContentTesting;

namespace {

// Each case is the body of a UnitConfig file after its "type".
class FieldKindTest : public ::testing::Test {
protected:
    // The snippet is pasted after a comma, so it must hold at least one field: "health": 5 becomes
    // {"type": "UnitConfig", "health": 5}.
    const UnitConfig& Load(const std::string& fields) {
        _folder.Write("unit.json", R"({"type": "UnitConfig", )" + fields + "}");
        return _database.Load<UnitConfig>("unit.json");
    }

    ContentFolder _folder;
    TestContent _content;
    // Declared last because its initialiser reads _folder and _content, and members are
    // constructed in declaration order. It is also destroyed first, before the registries it was
    // given.
    AssetDatabase _database{_folder.Path(), _content.Components, _content.Assets};
};

struct GoodCase {
    const char* Name;
    std::string Fields;
    std::function<void(const UnitConfig&)> Check;
};
// gtest finds this through argument-dependent lookup and prints the case's name where it would
// otherwise dump the object's bytes.
void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.Name;
}

// Compares with a tolerance, so rounding in the decoder does not fail a case, and names the
// channel that differs.
void ExpectColour(const Vector4& actual, const Vector4& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "channel " << i;
    }
}

const std::vector<GoodCase> GoodCases = {
    {"HexColour", R"("colour": "#ff8000")",
     [](const UnitConfig& u) {
         // 80 in hex is 128, so green is 128/255, about 0.502. Six digits give no alpha, which
         // then reads as 1.
         ExpectColour(u.Colour, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f});
     }},
    {"HexColourWithAlphaAnyCase", R"("colour": "#00Ff0040")",
     [](const UnitConfig& u) {
         // The fourth pair is alpha: 40 in hex is 64, so 64/255, about 0.251.
         ExpectColour(u.Colour, {0.0f, 1.0f, 0.0f, 64.0f / 255.0f});
     }},
    {"ThreeNumbersAreOpaque", R"("colour": [0.1, 0.2, 0.3])",
     [](const UnitConfig& u) {
         ExpectColour(u.Colour, {0.1f, 0.2f, 0.3f, 1.0f});
     }},
    {"FourNumbers", R"("colour": [0.1, 0.2, 0.3, 0.4])",
     [](const UnitConfig& u) {
         ExpectColour(u.Colour, {0.1f, 0.2f, 0.3f, 0.4f});
     }},
    {"IntegerForAFloat", R"("speed": 3)", [](const UnitConfig& u) { EXPECT_EQ(u.Speed, 3.0f); }},
    {"IntegerLimits", R"("ranks": [-2147483648, 2147483647, 0])",
     [](const UnitConfig& u) {
         // Both ends of int's range must survive exactly. BadCases holds the other side of the
         // limit, such as -2147483649, one below the minimum.
         EXPECT_EQ(u.Ranks,
                   (std::vector<int>{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0}));
     }},
    {"EmptyList", R"("ranks": [])", [](const UnitConfig& u) { EXPECT_TRUE(u.Ranks.empty()); }},
    {"ListOfBooleans", R"("flags": [true, false, true])",
     [](const UnitConfig& u) {
         EXPECT_EQ(u.Flags, (std::vector<bool>{true, false, true}));
     }},
    {"EnumByName", R"("team": "Green")", [](const UnitConfig& u) { EXPECT_EQ(u.Side, Team::Green); }},
    {"AbsentFieldsKeepTheirDefaults", R"("health": 5)",
     [](const UnitConfig& u) {
         EXPECT_EQ(u.HitPoints, 5);
         // Red and null are UnitConfig's own member initialisers; a decoder that wrote to absent
         // fields would show up here.
         EXPECT_EQ(u.Side, Team::Red);
         EXPECT_EQ(u.Weapon, nullptr);
     }},
};

class GoodValueTest : public FieldKindTest, public ::testing::WithParamInterface<GoodCase> {};

struct BadCase {
    const char* Name;
    std::string Fields;
    // Path of the offending value inside the file, with list positions counted from 0: /ranks/1 is
    // the "x" in [1, "x", 3].
    std::string Field;
    // Compared as a whole string, so rewording an error in the decoder means changing its row
    // here.
    std::string Message;
};
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.Name;
}

// Numbers are refused rather than rounded or wrapped: 1e39 fits a double but lies past the largest
// float, about 3.4e38.
const std::vector<BadCase> BadCases = {
    {"FractionForAnInteger", R"("health": 1.5)", "/health", "expected an integer, found number"},
    {"IntegerOutOfRange", R"("health": 3000000000)", "/health",
     "3000000000 is out of the range of an integer"},
    {"NegativeOutOfRange", R"("health": -2147483649)", "/health",
     "-2147483649 is out of the range of an integer"},
    {"StringForANumber", R"("speed": "fast")", "/speed", "expected a number, found string"},
    {"FloatOutOfRange", R"("speed": 1e39)", "/speed", "1e+39 is out of the range of a float"},
    {"NullForANumber", R"("speed": null)", "/speed", "expected a number, found null"},
    {"ShortHexColour", R"("colour": "#ff80")", "/colour",
     "'#ff80' is not a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {"NotHexDigits", R"("colour": "#gg0000")", "/colour",
     "'#gg0000' is not a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\""},
    {"TwoNumbersForAColour", R"("colour": [1, 2])", "/colour",
     "expected a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\", found array"},
    {"StringInAColour", R"("colour": [1, "2", 3])", "/colour/1", "expected a number, found string"},
    {"UnknownEnumName", R"("team": "Purple")", "/team",
     "unknown value 'Purple', expected one of Red, Blue, Green"},
    {"EnumByNumber", R"("team": 1)", "/team", "expected a string, found number"},
    {"BadListElement", R"("ranks": [1, "x", 3])", "/ranks/1", "expected an integer, found string"},
    {"ValueForAList", R"("flags": true)", "/flags", "expected a list, found boolean"},
    {"NumberForAReference", R"("weapon": 3)", "/weapon", "expected a string, found number"},
    {"EmptyPath", R"("weapon": "")", "/weapon", "empty file path"},
};

class BadValueTest : public FieldKindTest, public ::testing::WithParamInterface<BadCase> {};

}  // namespace

TEST_P(GoodValueTest, AuthoredFormsDecodeToTheirValue) {
    GetParam().Check(Load(GetParam().Fields));
}

// The last argument turns each case's Name into part of the test's name, so names must be unique
// within a table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GoodValueTest, ::testing::ValuesIn(GoodCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(BadValueTest, WrongShapesAreReportedAtTheirPath) {
    try {
        Load(GetParam().Fields);
        // Reached only when the load succeeds. An exception of another type is not caught below
        // and fails the case as well.
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "unit.json");
        EXPECT_EQ(error.Field(), GetParam().Field);
        EXPECT_EQ(error.Message(), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadValueTest, ::testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });
