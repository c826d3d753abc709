// The pieces TrueTypeCheck's parts share: bounds-checked big-endian reads over the font's
// bytes, its table directory, and one check per group of tables the rasteriser reads.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace tarvik::truetype {

struct Table {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint64_t end() const { return offset + length; }
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}
    bool has(uint64_t offset, uint64_t length) const {
        return offset <= _bytes.size() && length <= _bytes.size() - offset;
    }
    /// Whether [offset, offset + length) lies inside `table`.
    static bool inside(const Table& table, uint64_t offset, uint64_t length) {
        return offset >= table.offset && offset <= table.end() && length <= table.end() - offset;
    }
    // Big-endian, as every TrueType field is; callers check `has` first.
    uint32_t u8(uint64_t at) const { return _bytes[at]; }
    uint32_t u16(uint64_t at) const { return (uint32_t{_bytes[at]} << 8) | _bytes[at + 1]; }
    int32_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }

private:
    std::span<const uint8_t> _bytes;
};

using Tables = std::map<uint32_t, Table>;

/// A four-letter table tag as the directory stores it.
constexpr uint32_t tag(const char* t) {
    return (uint32_t{uint8_t(t[0])} << 24) | (uint32_t{uint8_t(t[1])} << 16) |
           (uint32_t{uint8_t(t[2])} << 8) | uint32_t{uint8_t(t[3])};
}

/// Every glyph's outline inside `glyf`, composites naming real glyphs without cycles.
bool check_glyphs(const Reader& r, const Tables& tables, uint32_t glyphs, std::string& error);
/// The kern table and the pair positioning of GPOS, as far as the rasteriser reads them.
bool check_kerning(const Reader& r, const Tables& tables, std::string& error);

}  // namespace tarvik::truetype
