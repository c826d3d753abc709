/*
 * Text is first cut at '\n' into paragraphs. Each paragraph then goes through a greedy wrap that
 * measures growing pieces with the font and starts a new line when a piece gets too wide. Cuts
 * inside a word fall on UTF-8 character starts, so a multi-byte character stays whole. Shortening
 * works on finished lines: limit_lines() drops the surplus and hands the last kept line to
 * ellipsize(). Nothing is remembered between calls.
 */
#include "engine/ui/text_layout.h"

#include "engine/text/font.h"
#include "engine/text/utf8_decoder.h"

namespace tarvik {

namespace {

/// Byte offsets of each character start, plus the end.
std::vector<size_t> char_bounds(std::string_view text) {
    std::vector<size_t> bounds;
    size_t pos = 0;
    while (pos < text.size()) {
        // Relies on the decoder moving `pos` past the character it reads. For "a" followed by a
        // two-byte character the result is 0, 1, 3; empty text gives just 0.
        bounds.push_back(pos);
        Utf8Decoder::next(text, pos);
    }
    bounds.push_back(text.size());
    return bounds;
}

/// Splits a word that is too wide into pieces that fit (at least one character each).
void break_word(const Font& font, int size, std::string_view word, float width,
                std::vector<std::string>& out, std::string& rest) {
    const std::vector<size_t> bounds = char_bounds(word);
    size_t start = 0;
    // With room for three characters, "abcdefgh" overflows at "abcd", so "abc" goes out and the
    // next piece starts at "d"; then "def" goes out and "gh" is left in `rest`. The `i - 1 >
    // start` test keeps a single character that is too wide from being cut into an empty piece,
    // which would stop `start` from advancing.
    for (size_t i = 1; i < bounds.size(); ++i) {
        const std::string_view piece = word.substr(bounds[start], bounds[i] - bounds[start]);
        if (TextLayout::width_of(font, size, piece) > width && i - 1 > start) {
            out.emplace_back(word.substr(bounds[start], bounds[i - 1] - bounds[start]));
            start = i - 1;
        }
    }
    rest = std::string(word.substr(bounds[start]));
}

void wrap_words(const Font& font, int size, std::string_view paragraph, float width, bool smart,
                std::vector<std::string>& out) {
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
        size_t end = paragraph.find(' ', pos);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(pos, end - pos);
        pos = end + 1;
        // Runs of spaces give empty words, so they collapse to one space and leading or trailing
        // spaces vanish.
        if (word.empty()) continue;
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (TextLayout::width_of(font, size, candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        // The line is empty when the first word is already too wide; pushing it then would add a
        // blank line.
        if (!line.empty()) out.push_back(std::move(line));
        line.clear();
        if (smart && TextLayout::width_of(font, size, word) > width) {
            // The last piece of the broken word becomes the current line, so the following words
            // can still join it.
            break_word(font, size, word, width, out, line);
        } else {
            line = std::string(word);
        }
    }
    out.push_back(std::move(line));
}

void wrap_arbitrary(const Font& font, int size, std::string_view paragraph, float width,
                    std::vector<std::string>& out) {
    std::string rest;
    // Spaces count as ordinary characters here and are kept, unlike in wrap_words().
    break_word(font, size, paragraph, width, out, rest);
    out.push_back(std::move(rest));
}

}  // namespace

float TextLayout::width_of(const Font& font, int size, std::string_view text) {
    return font.string_size(text, size).x;
}

std::vector<std::string> TextLayout::wrap(const Font& font, int size, std::string_view text,
                                          float width, WrapMode mode) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // `<=` lets the text after a final '\n' count as a line: "a\n" gives "a" and "", and empty
    // text gives one empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view paragraph = text.substr(pos, end - pos);
        pos = end + 1;
        if (mode == WRAP_OFF || width <= 0.0f || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else if (mode == WRAP_ARBITRARY) {
            wrap_arbitrary(font, size, paragraph, width, lines);
        } else {
            wrap_words(font, size, paragraph, width, mode == WRAP_WORD_SMART, lines);
        }
    }
    return lines;
}

std::string TextLayout::ellipsize(const Font& font, int size, std::string_view line, float width) {
    if (width_of(font, size, line) <= width) return std::string(line);
    const std::vector<size_t> bounds = char_bounds(line);
    // The first candidate already lacks the last character, since the whole line did not fit.
    // "abc" is tried as "ab", "a" and then nothing, each followed by the ellipsis.
    for (size_t n = bounds.size() - 1; n-- > 0;) {
        std::string candidate(line.substr(0, bounds[n]));
        while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
        candidate += ELLIPSIS;
        if (width_of(font, size, candidate) <= width) return candidate;
    }
    return ELLIPSIS;
}

void TextLayout::limit_lines(const Font& font, int size, std::vector<std::string>& lines,
                             int max_lines, bool ellipsis, float width) {
    // The negative case is tested before the cast, which would turn it into a huge count.
    if (max_lines < 0 || lines.size() <= static_cast<size_t>(max_lines)) return;
    lines.resize(static_cast<size_t>(max_lines));
    if (!ellipsis || lines.empty()) return;
    std::string& last = lines.back();
    // The ellipsis says the text goes on, so it is added even when the last line has room.
    std::string with = last + ELLIPSIS;
    // When `with` is too wide, ellipsize() drops the ellipsis just added before trying shorter
    // starts, so it is not doubled.
    last = width > 0.0f ? ellipsize(font, size, with, width) : with;
}

}  // namespace tarvik
