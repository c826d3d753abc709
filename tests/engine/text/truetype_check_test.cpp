/*
 * Builds a tiny TrueType file in memory, damages one thing at a time and checks that it is refused
 * for the right reason. TinyFont keeps the fields a case may alter, and its bytes() turns them
 * into tables, a directory and padding, so damage has to be applied before that call. The
 * undamaged font is loaded too, which shows that the refusals come from the damage and not from
 * the builder. Refusals are checked twice, in TrueTypeCheck::validate and through
 * Font::load_from_memory.
 */
#include "engine/text/truetype_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/font.h"

namespace tarvik {
namespace {

using Bytes8 = std::vector<uint8_t>;

// Writes the high byte first, the byte order of TrueType files, and drops bits above the
// sixteenth: 400 (0x0190) becomes 01 90.
void put16(Bytes8& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes8& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// The smallest TrueType font the rasteriser reads: glyph 0 empty (the missing glyph, 300 units
// wide), glyph 1 a square (600 wide), and a character map from 'A' to glyph `a_glyph`. Each
// table is built from fields a case may change before `bytes()` lays the file out.
struct TinyFont {
    uint32_t version = 0x00010000;
    uint32_t units_per_em = 1000;
    // Must agree with the advance and bearing pairs that bytes() writes to hmtx, which are two,
    // one per glyph.
    uint32_t h_metrics = 2;
    uint32_t a_glyph = 1;
    Bytes8 cmap_subtable;  // empty: format 6 mapping 'A'
    Bytes8 square = square_glyph();

    static Bytes8 square_glyph() {
        Bytes8 g;
        put16(g, 1);  // one contour
        // Bounding box: x min, y min, x max, y max.
        for (uint32_t v : {0u, 0u, 400u, 400u}) put16(g, v);
        put16(g, 3);                                    // it ends at point 3
        put16(g, 0);                                    // no instructions
        for (int i = 0; i < 4; ++i) g.push_back(0x01);  // on-curve, 16-bit deltas
        // Coordinates are stored as steps from the previous point. 0xFFFF - 399 is 0xFE70, which
        // is -400 as a signed 16-bit value, so the points are (0,0), (400,0), (400,400) and
        // (0,400).
        for (uint32_t dx : {0u, 400u, 0u, 0xFFFFu - 399u}) put16(g, dx);
        for (uint32_t dy : {0u, 0u, 400u, 0u}) put16(g, dy);
        return g;
    }

    Bytes8 bytes() const {
        // The map keeps tags sorted, as the table directory requires, and gives both loops at the
        // end the same order, so the offsets match the data. References to its entries stay valid
        // while further tables are added.
        std::map<std::string, Bytes8> tables;
        Bytes8& head = tables["head"];
        // The zeros matter too: the location format field stays 0, which selects the short, halved
        // offsets written to loca.
        head.assign(54, 0);
        head[18] = static_cast<uint8_t>(units_per_em >> 8);
        head[19] = static_cast<uint8_t>(units_per_em);
        Bytes8& hhea = tables["hhea"];
        hhea.assign(36, 0);
        hhea[4] = 0x03;  // ascender 800
        hhea[5] = 0x20;
        hhea[6] = 0xFF;  // descender -200
        hhea[7] = 0x38;
        hhea[34] = static_cast<uint8_t>(h_metrics >> 8);
        hhea[35] = static_cast<uint8_t>(h_metrics);
        Bytes8& maxp = tables["maxp"];
        // Version 0.5 of this table, which holds nothing but the glyph count.
        put32(maxp, 0x00005000);
        put16(maxp, 2);
        Bytes8& hmtx = tables["hmtx"];
        for (uint32_t advance : {300u, 600u}) {
            put16(hmtx, advance);
            put16(hmtx, 0);
        }
        Bytes8& glyf = tables["glyf"];
        glyf = square;
        // Short loca entries hold half the byte offset, so the glyph data needs an even length.
        if (glyf.size() % 2) glyf.push_back(0);
        Bytes8& loca = tables["loca"];
        // One entry more than there are glyphs, since a glyph ends where the next begins. Glyph 0
        // spans 0 to 0 and is empty; glyph 1 takes the whole table, 34 bytes for the default
        // square, stored as 17.
        for (size_t at : {size_t{0}, size_t{0}, glyf.size()})
            put16(loca, static_cast<uint32_t>(at / 2));
        Bytes8& cmap = tables["cmap"];
        put16(cmap, 0);
        put16(cmap, 1);
        put16(cmap, 3);  // Windows, Unicode BMP
        put16(cmap, 1);
        // The subtable starts after the 4-byte header and this single 8-byte record.
        put32(cmap, 12);
        if (cmap_subtable.empty()) {
            put16(cmap, 6);
            put16(cmap, 12);
            put16(cmap, 0);
            put16(cmap, 'A');
            put16(cmap, 1);
            put16(cmap, a_glyph);
        } else {
            cmap.insert(cmap.end(), cmap_subtable.begin(), cmap_subtable.end());
        }

        Bytes8 out;
        put32(out, version);
        put16(out, static_cast<uint32_t>(tables.size()));
        for (int i = 0; i < 3; ++i) put16(out, 0);
        // Data starts after the 12-byte header and one 16-byte record per table: 12 + 16 * 7 =
        // 124.
        uint32_t offset = 12 + 16 * static_cast<uint32_t>(tables.size());
        for (const auto& [tag, data] : tables) {
            for (char c : tag) out.push_back(static_cast<uint8_t>(c));
            put32(out, 0);
            put32(out, offset);
            put32(out, static_cast<uint32_t>(data.size()));
            // Rounds up to a multiple of four to match the padding written below, so 34 bytes take
            // 36. The directory still records the unpadded length.
            offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
        }
        for (const auto& [tag, data] : tables) {
            out.insert(out.end(), data.begin(), data.end());
            while (out.size() % 4) out.push_back(0);
        }
        return out;
    }
};

TEST(TrueTypeCheck, TheTinyFontLoadsAndDrawsItsSquare) {
    Font font;
    ASSERT_TRUE(font.load_from_memory(TinyFont().bytes(), "tiny.ttf"));
    EXPECT_TRUE(font.has_char(U'A'));
    // 600 units at 1000 per em and size 10 give 6 pixels.
    EXPECT_FLOAT_EQ(font.char_advance(U'A', 10), 6.0f);
    const Glyph& square = font.glyph(font.glyph_index(U'A'), 10, 0);
    EXPECT_GT(square.region.width, 0);
}

TEST(TrueTypeCheck, DamagedFontsAreRefusedWithTheReason) {
    // Format 4 with one segment for 'A' whose glyph array lies far past the file's end.
    Bytes8 far_segments;
    for (uint32_t v : {4u, 24u, 0u, 2u, 2u, 0u, 0u}) put16(far_segments, v);
    // The last value is the segment's range offset. It points 0x4000 bytes past its own position,
    // in a file of a few hundred bytes.
    for (uint32_t v : {uint32_t{'A'}, 0u, uint32_t{'A'}, 0u, 0x4000u}) put16(far_segments, v);
    // Format 4 whose search fields steer the lookup beyond its arrays.
    Bytes8 lying_search = far_segments;
    // High byte of the search range, the fifth 16-bit field, which turns 2 into 0x4002.
    lying_search[8] = 0x40;
    Bytes8 cjk_format;
    for (uint32_t v : {2u, 6u, 0u}) put16(cjk_format, v);

    struct Case {
        const char* name;
        std::function<void(TinyFont&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"cmap glyph array outside", [&](TinyFont& f) { f.cmap_subtable = far_segments; },
         "character map segments damaged"},
        {"cmap search fields", [&](TinyFont& f) { f.cmap_subtable = lying_search; },
         "character map segments damaged"},
        {"cmap format 2", [&](TinyFont& f) { f.cmap_subtable = cjk_format; },
         "character map format 2 is not supported"},
        {"no horizontal metrics", [](TinyFont& f) { f.h_metrics = 0; }, "no horizontal metrics"},
        {"no units per em", [](TinyFont& f) { f.units_per_em = 0; }, "no units per em"},
        {"CFF outlines", [](TinyFont& f) { f.version = 0x4F54544F; }, "CFF outlines"},
        {"outline past its slot", [](TinyFont& f) { f.square[11] = 200; },
         "a glyph outline runs past its data"},
        {"composite of itself",
         [](TinyFont& f) {
             // A bare glyph header, contour count and bounding box, to which one component record
             // is added. As this is glyph 1 and the component also names glyph 1, following it
             // would never end.
             f.square = Bytes8(10, 0);
             f.square[0] = 0xFF;  // -1 contours: a composite
             f.square[1] = 0xFF;
             for (uint32_t v : {0x0002u, 1u, 0u}) put16(f.square, v);  // glyph 1 at (0, 0)
         },
         "composite glyphs nest in a cycle"},
    };
    for (const Case& c : cases) {
        TinyFont font;
        c.damage(font);
        std::string error;
        EXPECT_FALSE(TrueTypeCheck::validate(font.bytes(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;

        // The loader must refuse the same bytes, log it under the given name, and leave a font
        // that measures text as zero.
        LogCapture log;
        Font loaded;
        EXPECT_FALSE(loaded.load_from_memory(font.bytes(), "bad.ttf")) << c.name;
        EXPECT_TRUE(log.contains("Font: bad.ttf is not a usable font")) << c.name;
        EXPECT_EQ(loaded.string_size("A", 16), Vector2());
    }
}

TEST(TrueTypeCheck, GlyphIdsPastTheGlyphCountCountAsMissing) {
    TinyFont tiny;
    tiny.a_glyph = 500;  // the font has two glyphs
    Font font;
    ASSERT_TRUE(font.load_from_memory(tiny.bytes(), "tiny.ttf"));
    EXPECT_FALSE(font.has_char(U'A'));
    EXPECT_EQ(font.glyph_index(U'A'), 0);
    // Measured as the missing glyph: its advance, not whatever lies past the metrics.
    EXPECT_FLOAT_EQ(font.char_advance(U'A', 10), 3.0f);
    // Indices outside the font, too high or negative, give an empty glyph.
    EXPECT_EQ(font.glyph(500, 10, 0).region.width, 0);
    EXPECT_EQ(font.glyph(-3, 10, 0).region.width, 0);
}

}  // namespace
}  // namespace tarvik
