// TextLayout: breaking text into lines that fit a width and shortening a line with an
// ellipsis, measured with a font at one size. Labels and buttons share it, and it runs
// headless.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text_fwd.h"

namespace tarvik {

class TextLayout {
public:
    enum WrapMode {
        WRAP_OFF,         ///< only '\n' breaks lines
        WRAP_ARBITRARY,   ///< between any two characters
        WRAP_WORD,        ///< between words; a word wider than the line stands alone, too wide
        WRAP_WORD_SMART,  ///< between words, breaking a word only when it alone is too wide
    };
    static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

    /// The lines of `text` within `width` pixels (no limit when width <= 0).
    static std::vector<std::string> wrap(const Font& font, int size, std::string_view text,
                                         float width, WrapMode mode);
    /// `line` itself when it fits, else its longest start that fits with the ellipsis after it
    /// (the ellipsis alone when nothing more fits).
    static std::string ellipsize(const Font& font, int size, std::string_view line, float width);
    /// Cuts `lines` to `max_lines` (no limit when negative); with `ellipsis` the last kept line
    /// ends in one when lines were dropped.
    static void limit_lines(const Font& font, int size, std::vector<std::string>& lines,
                            int max_lines, bool ellipsis, float width);
    static float width_of(const Font& font, int size, std::string_view text);
};

}  // namespace tarvik
