// Utf8Decoder: turns the bytes of a text into code points for drawing and measuring. Text from
// files, translations and players may hold any bytes, so ill-formed input never stops the walk:
// each maximal ill-formed subpart (the Unicode recommended practice) reads as one U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

class Utf8Decoder {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    /// The code point starting at `pos`, advancing `pos` past it (always by at least one byte).
    /// Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and cut-off
    /// sequences give REPLACEMENT. `pos` must be below `text.size()`.
    static char32_t next(std::string_view text, size_t& pos);
    /// Every code point of the text.
    static std::u32string decode(std::string_view text);
    /// Appends the UTF-8 form of `code_point` (REPLACEMENT for a surrogate or a value beyond
    /// U+10FFFF).
    static void append(std::string& out, char32_t code_point);
};

}  // namespace tarvik
