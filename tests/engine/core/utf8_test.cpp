/*
 * Checks UTF-8 validation and repair side by side: valid text passes through unchanged, and
 * ill-formed bytes become U+FFFD.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(Utf8, ValidatesAndRepairsIllFormedSequences) {
    struct Case {
        const char* label;
        std::string text;
        bool valid;
        std::string repaired;
    };
    // One replacement stands for a whole run of bad bytes, not for each byte: FF FE FD gives one.
    // ED A0 80 has the shape of a three-byte form but spells U+D800, a surrogate, so it is refused
    // too.
    const std::string R = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"ascii", "abc", true, "abc"},
        {"two to four byte forms", "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80", true,
         "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80z", false, "a" + R + "z"},
        {"overlong slash", "\xC0\xAF", false, R},
        {"overlong three byte", "\xE0\x80\xAF", false, R},
        {"surrogate", "\xED\xA0\x80", false, R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, R},
        {"truncated at the end", "ok\xE2\x9C", false, "ok" + R},
        {"run of bad bytes is one replacement", "x\xFF\xFE\xFDy", false, "x" + R + "y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.label;
        EXPECT_EQ(sanitize_utf8(c.text), c.repaired) << c.label;
    }
}

}  // namespace
}  // namespace tarvik
