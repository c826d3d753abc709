// The outline reader follows each glyph's own counts (contour ends, instruction length, flag
// repeats, coordinate sizes) with no end in sight, and a composite glyph reads its parts by
// recursion; so each glyph must parse inside its slot in `glyf`, and composites must name
// glyphs that exist, without cycles, not deeper than any real font nests them.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/text/truetype_reader.h"

namespace tarvik::truetype {

namespace {

constexpr int MAX_COMPOSITE_DEPTH = 8;
constexpr uint64_t GLYPH_HEADER_BYTES = 10;

// Composite component flags.
constexpr uint32_t ARG_WORDS = 0x0001;
constexpr uint32_t ARGS_ARE_XY = 0x0002;
constexpr uint32_t HAS_SCALE = 0x0008;
constexpr uint32_t MORE_COMPONENTS = 0x0020;
constexpr uint32_t HAS_XY_SCALE = 0x0040;
constexpr uint32_t HAS_2X2 = 0x0080;

// Simple glyph point flags.
constexpr uint32_t X_SHORT = 0x02;
constexpr uint32_t Y_SHORT = 0x04;
constexpr uint32_t REPEAT = 0x08;
constexpr uint32_t X_SAME = 0x10;
constexpr uint32_t Y_SAME = 0x20;

// The coordinate bytes one point with each flag byte takes: a short coordinate 1, a repeated
// one (a long one with its "same" bit) none, a long one 2, for x and y alike.
constexpr std::array<uint8_t, 256> COORDINATE_BYTES = [] {
    std::array<uint8_t, 256> bytes{};
    for (uint32_t flag = 0; flag < bytes.size(); ++flag) {
        const uint32_t x = (flag & X_SHORT) ? 1 : ((flag & X_SAME) ? 0 : 2);
        const uint32_t y = (flag & Y_SHORT) ? 1 : ((flag & Y_SAME) ? 0 : 2);
        bytes[flag] = static_cast<uint8_t>(x + y);
    }
    return bytes;
}();

struct Slot {
    uint64_t start = 0;
    uint64_t end = 0;
    bool empty() const { return start == end; }
};

class GlyphChecker {
public:
    GlyphChecker(const Reader& r, std::vector<Slot> slots)
        : _r(r), _slots(std::move(slots)), _depth(_slots.size(), UNKNOWN) {}

    bool check_all(std::string& error) {
        for (uint32_t g = 0; g < _slots.size(); ++g) {
            if (depth_of(g, 0, error) < 0) return false;
        }
        return true;
    }

private:
    static constexpr int UNKNOWN = -1;
    static constexpr int VISITING = -2;

    // Nesting depth below glyph `g` (0 for a simple glyph), or -1 with `error` set.
    int depth_of(uint32_t g, int level, std::string& error) {
        if (_depth[g] >= 0) return _depth[g];
        if (_depth[g] == VISITING || level > MAX_COMPOSITE_DEPTH) {
            error = "composite glyphs nest in a cycle or too deep";
            return -1;
        }
        const Slot& s = _slots[g];
        if (s.empty()) return _depth[g] = 0;
        if (s.end - s.start < GLYPH_HEADER_BYTES) {
            error = "a glyph is shorter than its header";
            return -1;
        }
        const int32_t contours = _r.s16(s.start);
        if (contours >= 0) {
            if (!simple_fits(s, static_cast<uint32_t>(contours))) {
                error = "a glyph outline runs past its data";
                return -1;
            }
            return _depth[g] = 0;
        }
        _depth[g] = VISITING;
        std::vector<uint32_t> parts;
        if (!components(s, parts, error)) return -1;
        int deepest = 0;
        for (uint32_t part : parts) {
            const int d = depth_of(part, level + 1, error);
            if (d < 0) return -1;
            deepest = std::max(deepest, d + 1);
        }
        return _depth[g] = deepest;
    }

    bool simple_fits(const Slot& s, uint32_t contours) const {
        if (contours == 0) return true;
        uint64_t at = s.start + GLYPH_HEADER_BYTES;
        if (s.end - at < uint64_t{contours} * 2 + 2) return false;
        // Contour ends rise strictly, so the point count and the contours the reader makes room
        // for agree with what it walks.
        int64_t previous = -1;
        for (uint32_t i = 0; i < contours; ++i) {
            const int64_t end_point = _r.u16(at + i * 2);
            if (end_point <= previous) return false;
            previous = end_point;
        }
        const uint64_t points = static_cast<uint64_t>(previous) + 1;
        at += uint64_t{contours} * 2;
        const uint64_t instructions = _r.u16(at);
        at += 2;
        if (s.end - at < instructions) return false;
        at += instructions;
        // Every font's glyphs are checked when it loads, so the flags are only counted, never
        // kept: a repeated flag stands for as many points as it repeats, up to the point count.
        uint64_t flagged = 0;
        uint64_t coordinate_bytes = 0;
        while (flagged < points) {
            if (at >= s.end) return false;
            const uint32_t flag = _r.u8(at++);
            uint64_t repeat = 0;
            if (flag & REPEAT) {
                if (at >= s.end) return false;
                repeat = _r.u8(at++);
            }
            const uint64_t count = std::min(repeat + 1, points - flagged);
            coordinate_bytes += count * COORDINATE_BYTES[flag];
            flagged += count;
        }
        return s.end - at >= coordinate_bytes;
    }

    bool components(const Slot& s, std::vector<uint32_t>& parts, std::string& error) const {
        uint64_t at = s.start + GLYPH_HEADER_BYTES;
        for (;;) {
            if (s.end - at < 4) {
                error = "a composite glyph runs past its data";
                return false;
            }
            const uint32_t flags = _r.u16(at);
            const uint32_t part = _r.u16(at + 2);
            at += 4;
            if (!(flags & ARGS_ARE_XY)) {
                error = "composite glyphs placed by matching points are not supported";
                return false;
            }
            if (part >= _slots.size()) {
                error = "a composite glyph names a glyph the font lacks";
                return false;
            }
            uint64_t rest = (flags & ARG_WORDS) ? 4 : 2;
            if (flags & HAS_SCALE) {
                rest += 2;
            } else if (flags & HAS_XY_SCALE) {
                rest += 4;
            } else if (flags & HAS_2X2) {
                rest += 8;
            }
            if (s.end - at < rest) {
                error = "a composite glyph runs past its data";
                return false;
            }
            at += rest;
            parts.push_back(part);
            if (!(flags & MORE_COMPONENTS)) return true;
        }
    }

    const Reader& _r;
    std::vector<Slot> _slots;
    std::vector<int> _depth;
};

}  // namespace

bool check_glyphs(const Reader& r, const Tables& tables, uint32_t glyphs, std::string& error) {
    const Table& head = tables.at(tag("head"));
    const Table& loca = tables.at(tag("loca"));
    const Table& glyf = tables.at(tag("glyf"));
    const bool long_offsets = r.u16(head.offset + 50) != 0;
    const uint64_t entry = long_offsets ? 4 : 2;
    if (loca.length < (uint64_t{glyphs} + 1) * entry) {
        error = "glyph location table too short";
        return false;
    }
    std::vector<Slot> slots(glyphs);
    uint64_t previous = 0;
    for (uint64_t i = 0; i <= glyphs; ++i) {
        const uint64_t at = loca.offset + i * entry;
        const uint64_t where = long_offsets ? r.u32(at) : uint64_t{r.u16(at)} * 2;
        if (where > glyf.length || where < previous) {
            error = "a glyph lies outside its table";
            return false;
        }
        if (i > 0) slots[i - 1] = {glyf.offset + previous, glyf.offset + where};
        previous = where;
    }
    return GlyphChecker(r, std::move(slots)).check_all(error);
}

}  // namespace tarvik::truetype
