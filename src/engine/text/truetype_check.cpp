#include "engine/text/truetype_check.h"

#include <map>

namespace tarvik {

namespace {

struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}
    bool has(uint64_t offset, uint64_t length) const {
        return offset <= _bytes.size() && length <= _bytes.size() - offset;
    }
    // Big-endian, as every TrueType field is; callers check `has` first.
    uint32_t u16(uint64_t at) const { return (uint32_t{_bytes[at]} << 8) | _bytes[at + 1]; }
    uint32_t u32(uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }

private:
    std::span<const uint8_t> _bytes;
};

/// A four-letter table tag as the directory stores it.
constexpr uint32_t tag(const char* t) {
    return (uint32_t{uint8_t(t[0])} << 24) | (uint32_t{uint8_t(t[1])} << 16) |
           (uint32_t{uint8_t(t[2])} << 8) | uint32_t{uint8_t(t[3])};
}

bool read_directory(const Reader& r, std::map<uint32_t, Table>& tables, std::string& error) {
    if (!r.has(0, 12)) {
        error = "file too short";
        return false;
    }
    const uint32_t version = r.u32(0);
    if (version != 0x00010000u && version != tag("true") && version != tag("OTTO")) {
        error = "not a TrueType or OpenType font";
        return false;
    }
    const uint32_t count = r.u16(4);
    if (!r.has(12, uint64_t{count} * 16)) {
        error = "table directory cut short";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = 12 + uint64_t{i} * 16;
        const Table t{r.u32(at + 8), r.u32(at + 12)};
        if (!r.has(t.offset, t.length)) {
            error = "a table lies outside the file";
            return false;
        }
        tables[r.u32(at)] = t;
    }
    return true;
}

bool check_outlines(const Reader& r, const std::map<uint32_t, Table>& tables, std::string& error) {
    if (tables.contains(tag("CFF "))) return true;  // compact outlines carry their own offsets
    const auto loca = tables.find(tag("loca"));
    const auto glyf = tables.find(tag("glyf"));
    const Table& head = tables.at(tag("head"));
    const Table& maxp = tables.at(tag("maxp"));
    if (loca == tables.end() || glyf == tables.end() || head.length < 54 || maxp.length < 6) {
        error = "glyph outline tables missing or short";
        return false;
    }
    const bool long_offsets = r.u16(head.offset + 50) != 0;
    const uint64_t glyphs = r.u16(maxp.offset + 4);
    const uint64_t entry = long_offsets ? 4 : 2;
    if (loca->second.length < (glyphs + 1) * entry) {
        error = "glyph location table too short";
        return false;
    }
    for (uint64_t i = 0; i <= glyphs; ++i) {
        const uint64_t at = loca->second.offset + i * entry;
        const uint64_t where = long_offsets ? r.u32(at) : uint64_t{r.u16(at)} * 2;
        if (where > glyf->second.length) {
            error = "a glyph lies outside its table";
            return false;
        }
    }
    return true;
}

}  // namespace

bool TrueTypeCheck::validate(std::span<const uint8_t> bytes, std::string& error) {
    const Reader r(bytes);
    std::map<uint32_t, Table> tables;
    if (!read_directory(r, tables, error)) return false;
    static constexpr const char* REQUIRED[] = {"cmap", "head", "hhea", "hmtx", "maxp"};
    for (const char* name : REQUIRED) {
        if (!tables.contains(tag(name))) {
            error = std::string("required table '") + name + "' missing";
            return false;
        }
    }
    const Table& hhea = tables.at(tag("hhea"));
    if (hhea.length < 36) {
        error = "horizontal header too short";
        return false;
    }
    const uint64_t metrics = r.u16(hhea.offset + 34);
    if (tables.at(tag("hmtx")).length < metrics * 4) {
        error = "horizontal metrics table too short";
        return false;
    }
    return check_outlines(r, tables, error);
}

}  // namespace tarvik
