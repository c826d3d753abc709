#include "engine/text/utf8_decoder.h"

#include <cstdint>

namespace tarvik {

namespace {

struct LeadInfo {
    int length;             ///< bytes in the sequence, 0 for a byte that cannot lead
    uint8_t second_low;     ///< allowed range of the second byte: it excludes overlongs,
    uint8_t second_high;    ///< surrogates and values above U+10FFFF without decoding them
    char32_t initial_bits;  ///< payload bits of the lead byte
};

LeadInfo lead_info(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, b & 0x1Fu};
    if (b == 0xE0) return {3, 0xA0, 0xBF, b & 0x0Fu};
    if (b == 0xED) return {3, 0x80, 0x9F, b & 0x0Fu};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, b & 0x0Fu};
    if (b == 0xF0) return {4, 0x90, 0xBF, b & 0x07u};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, b & 0x07u};
    if (b == 0xF4) return {4, 0x80, 0x8F, b & 0x07u};
    return {0, 0, 0, 0};  // continuation bytes, C0, C1 and F5..FF
}

}  // namespace

char32_t Utf8Decoder::next(std::string_view text, size_t& pos) {
    const auto lead = static_cast<uint8_t>(text[pos++]);
    if (lead < 0x80) return lead;
    const LeadInfo info = lead_info(lead);
    if (info.length == 0) return REPLACEMENT;

    char32_t cp = info.initial_bits;
    for (int i = 1; i < info.length; ++i) {
        if (pos >= text.size()) return REPLACEMENT;
        const auto b = static_cast<uint8_t>(text[pos]);
        const uint8_t low = i == 1 ? info.second_low : 0x80;
        const uint8_t high = i == 1 ? info.second_high : 0xBF;
        // The offending byte is not consumed: it may start the next, well-formed character.
        if (b < low || b > high) return REPLACEMENT;
        cp = (cp << 6) | (b & 0x3Fu);
        ++pos;
    }
    return cp;
}

std::u32string Utf8Decoder::decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(next(text, pos));
    return out;
}

void Utf8Decoder::append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace tarvik
