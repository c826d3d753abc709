/*
 * Checks the UTF-8 decoder from three sides. A table compares whole decoded strings, a walk over
 * every byte value shows that next() always advances and yields valid code points, and a round
 * trip through append() and decode() must return the same text. Malformed input is never dropped:
 * it turns into replacement characters, and the tests fix how many.
 */
#include "engine/text/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

constexpr char32_t R = Utf8Decoder::REPLACEMENT;

// A sequence cut short counts as one error as long as its bytes could have begun a valid
// character: E2 82 gives one replacement. In E0 80 AF the 80 may not follow E0, so each byte fails
// alone and gives three.
TEST(Utf8Decoder, DecodesWellFormedAndReplacesEachIllFormedSubpart) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"empty", "", U""},
        {"ascii", "Go!", U"Go!"},
        {"french accents",
         "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xA0\xC3\xA7\xC3\xB4\xC3\xBB\xC3\xB9\xC3\xAF", U"éèêàçôûùï"},
        {"guillemets and oe", "\xC2\xAB \xC5\x93uvre \xC2\xBB", U"« œuvre »"},
        {"three-byte euro", "\xE2\x82\xAC", U"€"},
        {"four-byte emoji", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"two continuations", "\x80\xBF", {R, R}},
        {"C0 overlong lead", "\xC0\xAF", {R, R}},
        {"C1 overlong lead", "\xC1\xBF", {R, R}},
        {"three-byte overlong", "\xE0\x80\xAF", {R, R, R}},
        {"four-byte overlong", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xF5\x80", {R, R}},
        {"FF byte", "x\xFFy", {U'x', R, U'y'}},
        {"cut two-byte at end", "ab\xC3", {U'a', U'b', R}},
        {"cut three-byte at end", "\xE2\x82", {R}},
        {"cut four-byte at end", "\xF0\x9F\x98", {R}},
        {"cut sequence before ascii",
         "\xE2\x82"
         "A",
         {R, U'A'}},
        {"cut sequence before a good one", "\xE2\xC3\xA9", {R, U'é'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Decoder::decode(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf8Decoder, NextAlwaysMovesForwardOverArbitraryBytes) {
    std::string bytes;
    // In ascending order no lead byte is followed by a continuation byte, so each value from 0x80
    // up is an error of its own.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += "\xF0\x9F";  // cut at the very end
    size_t pos = 0;
    size_t steps = 0;
    while (pos < bytes.size()) {
        const size_t before = pos;
        const char32_t cp = Utf8Decoder::next(bytes, pos);
        // Stops the test at once if next() stands still, as the loop would otherwise never end.
        ASSERT_GT(pos, before);
        EXPECT_TRUE(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
        ++steps;
    }
    EXPECT_EQ(steps, 256u + 1u);  // every lone byte and the cut sequence read as one each
}

TEST(Utf8Decoder, AppendRoundTripsAndRefusesUnencodableValues) {
    const std::u32string text = U"Vie: 3 « héros » \U0001F600 €";
    std::string encoded;
    for (char32_t cp : text) Utf8Decoder::append(encoded, cp);
    EXPECT_EQ(Utf8Decoder::decode(encoded), text);

    std::string bad;
    // A surrogate and a value above U+10FFFF have no UTF-8 form, so each is written as an encoded
    // U+FFFD.
    Utf8Decoder::append(bad, 0xD800);
    Utf8Decoder::append(bad, 0x110000);
    EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarvik
