// Kerning is read from GPOS when the font has one, else from kern, and both are searched by
// counts and 16-bit offsets straight from the file; each place such a search can reach must lie
// inside its table.
#include <algorithm>

#include "engine/text/truetype_reader.h"

namespace tarvik::truetype {

namespace {

// Pair adjustment with only an x advance for the first glyph: the one form the rasteriser reads.
constexpr uint32_t PAIR_ADJUSTMENT = 2;
constexpr uint32_t X_ADVANCE_ONLY = 4;

bool check_kern(const Reader& r, const Table& kern) {
    if (kern.length < 4) return false;
    if (r.u16(kern.offset + 2) < 1) return true;
    if (kern.length < 18) return false;
    if (r.u16(kern.offset + 8) != 1) return true;
    return kern.length >= 18 + uint64_t{r.u16(kern.offset + 10)} * 6;
}

// The highest index a coverage table can give, +1 (0 when it gives none), or -1 when damaged.
int64_t coverage_size(const Reader& r, const Table& gpos, uint64_t at) {
    if (!Reader::inside(gpos, at, 4)) return -1;
    const uint32_t format = r.u16(at);
    const uint64_t count = r.u16(at + 2);
    if (format == 1)
        return Reader::inside(gpos, at + 4, count * 2) ? static_cast<int64_t>(count) : -1;
    if (format != 2) return 0;
    if (!Reader::inside(gpos, at + 4, count * 6)) return -1;
    int64_t size = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t range = at + 4 + i * 6;
        const int64_t start = r.u16(range);
        const int64_t end = r.u16(range + 2);
        if (end >= start) size = std::max(size, r.u16(range + 4) + end - start + 1);
    }
    return size;
}

bool class_def_fits(const Reader& r, const Table& gpos, uint64_t at) {
    if (!Reader::inside(gpos, at, 2)) return false;
    const uint32_t format = r.u16(at);
    if (format == 1) {
        return Reader::inside(gpos, at, 6) &&
               Reader::inside(gpos, at + 6, uint64_t{r.u16(at + 4)} * 2);
    }
    if (format == 2) {
        return Reader::inside(gpos, at, 4) &&
               Reader::inside(gpos, at + 4, uint64_t{r.u16(at + 2)} * 6);
    }
    return true;
}

bool check_pair_subtable(const Reader& r, const Table& gpos, uint64_t table) {
    if (!Reader::inside(gpos, table, 8)) return false;
    const int64_t covered = coverage_size(r, gpos, table + r.u16(table + 2));
    if (covered < 0) return false;
    const uint32_t format = r.u16(table);
    if (r.u16(table + 4) != X_ADVANCE_ONLY || r.u16(table + 6) != 0) return true;
    if (format == 1) {
        if (!Reader::inside(gpos, table, 10)) return false;
        const uint64_t sets = r.u16(table + 8);
        // The set's offset is read before its index is compared with the count.
        if (!Reader::inside(gpos, table + 10, std::max<uint64_t>(sets, covered) * 2)) return false;
        for (uint64_t i = 0; i < sets; ++i) {
            const uint64_t set = table + r.u16(table + 10 + i * 2);
            if (!Reader::inside(gpos, set, 2) ||
                !Reader::inside(gpos, set + 2, uint64_t{r.u16(set)} * 4)) {
                return false;
            }
        }
        return true;
    }
    if (format == 2) {
        if (!Reader::inside(gpos, table, 16)) return false;
        if (!class_def_fits(r, gpos, table + r.u16(table + 8)) ||
            !class_def_fits(r, gpos, table + r.u16(table + 10))) {
            return false;
        }
        const uint64_t records = uint64_t{r.u16(table + 12)} * r.u16(table + 14);
        return Reader::inside(gpos, table + 16, records * 2);
    }
    return true;
}

bool check_gpos(const Reader& r, const Table& gpos) {
    if (gpos.length < 4) return false;
    if (r.u16(gpos.offset) != 1 || r.u16(gpos.offset + 2) != 0) return true;
    if (gpos.length < 10) return false;
    const uint64_t list = gpos.offset + r.u16(gpos.offset + 8);
    if (!Reader::inside(gpos, list, 2)) return false;
    const uint64_t lookups = r.u16(list);
    if (!Reader::inside(gpos, list + 2, lookups * 2)) return false;
    for (uint64_t i = 0; i < lookups; ++i) {
        const uint64_t lookup = list + r.u16(list + 2 + i * 2);
        if (!Reader::inside(gpos, lookup, 6)) return false;
        if (r.u16(lookup) != PAIR_ADJUSTMENT) continue;
        const uint64_t subtables = r.u16(lookup + 4);
        if (!Reader::inside(gpos, lookup + 6, subtables * 2)) return false;
        for (uint64_t k = 0; k < subtables; ++k) {
            if (!check_pair_subtable(r, gpos, lookup + r.u16(lookup + 6 + k * 2))) return false;
        }
    }
    return true;
}

}  // namespace

bool check_kerning(const Reader& r, const Tables& tables, std::string& error) {
    if (const auto gpos = tables.find(tag("GPOS")); gpos != tables.end()) {
        if (!check_gpos(r, gpos->second)) {
            error = "glyph positioning table damaged";
            return false;
        }
        return true;  // kern is not read when GPOS is there
    }
    if (const auto kern = tables.find(tag("kern")); kern != tables.end()) {
        if (!check_kern(r, kern->second)) {
            error = "kerning table damaged";
            return false;
        }
    }
    return true;
}

}  // namespace tarvik::truetype
