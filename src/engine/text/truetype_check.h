// TrueTypeCheck: structural checks on a TrueType file before the rasteriser reads it. The
// rasteriser trusts the offsets inside the file, so a cut or damaged file must be refused here:
// every table has to lie inside the bytes, and the glyph location and metric tables it indexes
// have to be as long as their counts say.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

class TrueTypeCheck {
public:
    /// True when the bytes hold a single TrueType or OpenType font whose tables are sound
    /// enough to read; otherwise false with the reason in `error`.
    static bool validate(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace tarvik
