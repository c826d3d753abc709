/*
 * Decides whether a font's bytes may go to the rasteriser, stopping at the first fault and naming
 * it in the error text. validate gathers the table directory into a map from tag to table,
 * confirms the required tables are there, then runs the checks of metrics, character maps, glyphs
 * and kerning over that map. Later checks lean on earlier ones: once a table is known to lie
 * inside the file, comparing its length with a field's position is enough to read that field.
 */
#include "engine/text/truetype_check.h"

#include "engine/text/truetype_reader.h"

namespace tarvik {

using truetype::Reader;
using truetype::Table;
using truetype::Tables;
using truetype::tag;

namespace {

bool read_directory(const Reader& r, Tables& tables, std::string& error) {
    if (!r.has(0, 12)) {
        error = "file too short";
        return false;
    }
    const uint32_t version = r.u32(0);
    if (version == tag("OTTO")) {
        // The compact outline interpreter trusts its programs; only TrueType outlines are read.
        error = "CFF outlines are not supported";
        return false;
    }
    if (version != 0x00010000u && version != tag("true")) {
        error = "not a TrueType font";
        return false;
    }
    const uint32_t count = r.u16(4);
    if (!r.has(12, uint64_t{count} * 16)) {
        error = "table directory cut short";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Records of 16 bytes follow the 12-byte header, with the tag at 0, the offset at 8 and
        // the length at 12; record 2 starts at 12 + 2 * 16 = 44.
        const uint64_t at = 12 + uint64_t{i} * 16;
        const Table t{r.u32(at + 8), r.u32(at + 12)};
        // The rasteriser takes offset 0 for a missing table.
        if (t.offset < 12 || !r.has(t.offset, t.length)) {
            error = "a table lies outside the file";
            return false;
        }
        // Of two tables with one tag, the rasteriser reads the first.
        tables.emplace(r.u32(at), t);
    }
    return true;
}

bool check_metrics(const Reader& r, const Tables& tables, uint32_t glyphs, std::string& error) {
    const Table& head = tables.at(tag("head"));
    const Table& hhea = tables.at(tag("hhea"));
    // Covers the header fields read by position afterwards, such as the two bytes at 34 in hhea
    // and, in check_glyphs, the two at 50 in head.
    if (head.length < 54 || hhea.length < 36) {
        error = "font or horizontal header too short";
        return false;
    }
    if (r.u16(head.offset + 18) == 0) {
        error = "no units per em";
        return false;
    }
    // Glyphs past the last full metric repeat its advance and keep a bearing of their own.
    const uint64_t metrics = r.u16(hhea.offset + 34);
    if (metrics == 0) {
        error = "no horizontal metrics";
        return false;
    }
    // With 100 glyphs and 98 full metrics the table needs 98 * 4 + 2 * 2 = 396 bytes.
    const uint64_t bearings = glyphs > metrics ? glyphs - metrics : 0;
    if (tables.at(tag("hmtx")).length < metrics * 4 + bearings * 2) {
        error = "horizontal metrics table too short";
        return false;
    }
    return true;
}

bool check_format4(const Reader& r, uint64_t at, std::string& error) {
    // Set up front so that each early return carries it; cleared again on success.
    error = "character map segments damaged";
    if (!r.has(at, 14)) return false;
    const uint32_t seg_count = r.u16(at + 6) / 2;
    // Each segment has two bytes in each of four arrays (ends, starts, deltas, range offsets), and
    // two bytes of padding follow the ends.
    if (seg_count == 0 || !r.has(at + 14, uint64_t{seg_count} * 8 + 2)) return false;
    // The lookup is a binary search steered by these three fields, so they must be the ones
    // the segment count gives, or it walks off the arrays.
    uint32_t power = 1;
    uint32_t selector = 0;
    while (power * 2 <= seg_count) {
        power *= 2;
        ++selector;
    }
    // For 5 segments the loop leaves power 4 and selector 2, so the fields must read 8, 2 and 5 *
    // 2 - 8 = 2.
    if (r.u16(at + 8) != power * 2 || r.u16(at + 10) != selector ||
        r.u16(at + 12) != seg_count * 2 - power * 2) {
        return false;
    }
    const uint64_t ends = at + 14;
    const uint64_t starts = ends + uint64_t{seg_count} * 2 + 2;
    const uint64_t range_offsets = starts + uint64_t{seg_count} * 4;
    for (uint32_t i = 0; i < seg_count; ++i) {
        const uint32_t end = r.u16(ends + i * 2);
        const uint32_t start = r.u16(starts + i * 2);
        const uint64_t field = range_offsets + i * 2;
        const uint32_t offset = r.u16(field);
        // With offset 0 the glyph comes from the segment's delta and no array is read; a start
        // past the end covers no character.
        if (offset == 0 || start > end) continue;
        // The offset counts from its own field, not from the table. Characters 65 to 90 need 26
        // entries, so 52 bytes from there.
        if (!r.has(field + offset, (uint64_t{end} - start + 1) * 2)) return false;
    }
    error.clear();
    return true;
}

bool check_subtable(const Reader& r, uint64_t at, std::string& error) {
    if (!r.has(at, 4)) {
        error = "a character map lies outside the file";
        return false;
    }
    const uint32_t format = r.u16(at);
    bool ok = false;
    switch (format) {
        case 0:
            ok = r.has(at, 6 + 256);
            break;
        case 4:
            return check_format4(r, at, error);
        case 6:
            ok = r.has(at, 10) && r.has(at + 10, uint64_t{r.u16(at + 8)} * 2);
            break;
        case 12:
        case 13:
            // The header test comes first because the group count is read from it. The count is
            // widened before the multiplication: 0x40000000 groups times 12 would wrap to 0 in 32
            // bits and pass.
            ok = r.has(at, 16) && r.has(at + 16, uint64_t{r.u32(at + 12)} * 12);
            break;
        default:
            error = "character map format " + std::to_string(format) + " is not supported";
            return false;
    }
    if (!ok) error = "a character map is cut short";
    return ok;
}

// The rasteriser takes the last Unicode subtable it finds, so every one it might take is checked.
bool check_cmap(const Reader& r, const Table& cmap, std::string& error) {
    if (cmap.length < 4 || cmap.length < 4 + uint64_t{r.u16(cmap.offset + 2)} * 8) {
        error = "character map table too short";
        return false;
    }
    const uint32_t count = r.u16(cmap.offset + 2);
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t record = cmap.offset + 4 + uint64_t{i} * 8;
        const uint32_t platform = r.u16(record);
        const uint32_t encoding = r.u16(record + 2);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        // A record skipped here neither refuses the font nor counts as found, whatever its
        // subtable holds.
        if (!unicode) continue;
        if (!check_subtable(r, cmap.offset + r.u32(record + 4), error)) return false;
        found = true;
    }
    if (!found) error = "no Unicode character map";
    return found;
}

}  // namespace

bool TrueTypeCheck::validate(std::span<const uint8_t> bytes, std::string& error) {
    const Reader r(bytes);
    Tables tables;
    if (!read_directory(r, tables, error)) return false;
    static constexpr const char* REQUIRED[] = {"cmap", "head", "hhea", "hmtx",
                                               "maxp", "loca", "glyf"};
    // The checks below look tables up with at(), which throws on a missing tag, so this loop has
    // to come before them.
    for (const char* name : REQUIRED) {
        if (!tables.contains(tag(name))) {
            error = std::string("required table '") + name + "' missing";
            return false;
        }
    }
    const Table& maxp = tables.at(tag("maxp"));
    if (maxp.length < 6) {
        error = "maximum profile too short";
        return false;
    }
    const uint32_t glyphs = r.u16(maxp.offset + 4);
    // check_metrics has to precede check_glyphs, which reads a field of head without testing that
    // table's length again.
    return check_metrics(r, tables, glyphs, error) &&
           check_cmap(r, tables.at(tag("cmap")), error) &&
           truetype::check_glyphs(r, tables, glyphs, error) &&
           truetype::check_kerning(r, tables, error);
}

}  // namespace tarvik
