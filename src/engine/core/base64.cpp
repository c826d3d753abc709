/*
 * Turns each three bytes into four characters by way of a 24-bit group, and back again. Both
 * directions draw on the one alphabet, from which the decode table is built at compile time.
 */
#include "engine/core/base64.h"

#include <array>

namespace tarvik {

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t INVALID = 0xFF;

// Valid entries are 0 to 63, so INVALID cannot clash with one. '=' is not in the alphabet and
// stays invalid too.
constexpr std::array<uint8_t, 256> make_decode_table() {
    std::array<uint8_t, 256> table{};
    for (auto& entry : table) entry = INVALID;
    for (size_t i = 0; i < ALPHABET.size(); ++i) {
        table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<uint8_t>(i);
    }
    return table;
}
constexpr std::array<uint8_t, 256> DECODE = make_decode_table();

}  // namespace

std::string base64_encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t left = size - i;
        // Absent bytes count as zero: the single byte 0x4D gives 0x4D0000, whose first two sixes
        // of bits are 19 and 16, hence "TQ==".
        const uint32_t group = (static_cast<uint32_t>(data[i]) << 16) |
                               (left > 1 ? static_cast<uint32_t>(data[i + 1]) << 8 : 0) |
                               (left > 2 ? static_cast<uint32_t>(data[i + 2]) : 0);
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += left > 1 ? ALPHABET[(group >> 6) & 63] : '=';
        out += left > 2 ? ALPHABET[group & 63] : '=';
    }
    return out;
}

// Empty text decodes to no bytes and succeeds. After a failure `out` may hold the groups decoded
// so far.
bool base64_decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only at the end of the last group; an '=' elsewhere goes through the
        // table and is refused. "TR==" is refused as well, as its group 0x4D1000 has stray low
        // bits.
        const size_t padding = !last ? 0 : (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0);
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            uint8_t value = 0;
            if (k < 4 - padding) {
                value = DECODE[static_cast<uint8_t>(text[i + k])];
                if (value == INVALID) return false;
            }
            group = (group << 6) | value;
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(group));
        // Bits below the last whole byte must be zero, or two texts would decode alike.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvik
