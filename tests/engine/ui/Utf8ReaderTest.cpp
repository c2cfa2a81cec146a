/*
 * Table-driven check of UTF-8 decoding: Decode drains a reader into a vector of code points, which
 * is compared with the list expected for each named piece of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Utf8Reader.h"

using namespace Engine;

namespace {

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    Utf8Reader reader(text);
    // The loop ends on the first false from Next, so empty text yields an empty vector.
    for (char32_t c; reader.Next(c);) {
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(Utf8Reader, DecodesEveryLengthAndReplacesMalformedBytes) {
    constexpr char32_t R = Utf8Reader::Replacement;
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<char32_t> Expected;
    };
    // Malformed input yields one Replacement per rejected byte: E2 82 cut off at the end gives
    // two, while the '(' after a broken E2 still decodes as itself.
    const Case cases[] = {
        {"ascii", "1.5k$", {'1', '.', '5', 'k', '$'}},
        {"two bytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"three bytes",
         "\xE2\x82\xAC"
         "5",
         {0x20AC, '5'}},
        {"four bytes", "\xF0\x9F\x9A\x80", {0x1F680}},
        {"lone continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"truncated at the end", "a\xE2\x82", {'a', R, R}},
        {"broken in the middle", "\xE2(b", {R, '(', 'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Decode(c.Text), c.Expected);
    }
}
