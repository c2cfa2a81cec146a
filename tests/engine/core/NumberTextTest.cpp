#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using Engine::NumberText::Fixed;

namespace {

struct Case {
    float Value;
    const char* Text;
};

}  // namespace

// "0.###": the 7 significant digits are rounded as decimal digits, so a
// value whose 7th digit ends on a 5 rounds up even when the float (or the
// digits read back as a double) lies just below the half.
TEST(NumberText, AtMostThreeDecimalsRoundHalfUpOnTheSevenDigits) {
    const Case cases[] = {
        {2.0035f, "2.004"},  // 2.00349998..., and 2.0035 as a double is below the half too
        {2.0195f, "2.02"},
        {1.2345f, "1.235"},
        {1.234f, "1.234"},
        {1.0005f, "1.001"},  // 1.00049996...: only its 7 digits reach the half
        {1.00045f, "1"},
        {9.9995f, "10"},  // the carry runs through every digit
        {999.9995f, "1000"},
        {0.0005f, "0.001"},
        {0.0004999f, "0"},
        {-1.2345f, "-1.235"},
        {-0.0004f, "0"},  // nothing left to carry a sign
        {0.0f, "0"},
        {-0.0f, "0"},
        {2.5f, "2.5"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777220"},  // 8 digits: the 8th is zero after the first step
        {1e-10f, "0"},
        {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed(c.Value, 0, 3), c.Text) << c.Value;
    }
}

TEST(NumberText, OneDecimalKeptAndNoneAwayFromZero) {
    const Case oneDecimal[] = {
        {16.65f, "16.7"},  // 16.6499996...
        {1.25f, "1.3"},   {2.0f, "2.0"}, {0.04f, "0.0"}, {0.05f, "0.1"}, {-0.05f, "-0.1"}, {99.95f, "100.0"},
    };
    for (const Case& c : oneDecimal) {
        EXPECT_EQ(Fixed(c.Value, 1, 1), c.Text) << c.Value;
    }
    const Case none[] = {
        {0.5f, "1"},  {1.5f, "2"},         {2.5f, "3"},   {-2.5f, "-3"},
        {0.49f, "0"}, {599.99994f, "600"}, {59.5f, "60"},
    };
    for (const Case& c : none) {
        EXPECT_EQ(Fixed(c.Value, 0, 0), c.Text) << c.Value;
    }
}

TEST(NumberText, TheLongestTextFitsTheBuffer) {
    std::array<char, Engine::NumberText::BufferSize> buffer;
    const std::string_view text = Fixed(-std::numeric_limits<float>::max(), Engine::NumberText::MaxDecimals,
                                        Engine::NumberText::MaxDecimals, buffer);
    EXPECT_EQ(text, "-340282300000000000000000000000000000000.000000000");
    EXPECT_EQ(text.data(), buffer.data());
}
