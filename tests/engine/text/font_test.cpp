#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/text/font_format.h"
#include "engine/text/utf8_decoder.h"

namespace tarvik {
namespace {

constexpr const char* BUNDLED_FONT = "assets/fonts/dejavu_sans";
const std::string ACCENTED = "éèêàçôûùïÉÈÀÇœ«»";

std::shared_ptr<Font> bundled_font() {
    FontFormat::install();
    return ResourceLoader::load_as<Font>(BUNDLED_FONT);
}

std::vector<uint8_t> bundled_bytes() {
    const auto file = ResourceLoader::find_file(BUNDLED_FONT, {".ttf"});
    FileResult<Bytes> bytes = FileSystem::read_bytes(file.string());
    return bytes.value;
}

/// Strongest coverage inside a glyph's atlas region.
int max_alpha(const Image& atlas, const ImageRect& r) {
    int best = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            best = std::max(best, static_cast<int>(atlas.get_pixel_rgba32(x, y) & 0xFF));
        }
    }
    return best;
}

DrawList draw(const Font& font, std::string_view text, const TextStyle& style) {
    DrawList list;
    Canvas canvas(list, Transform2D(), Color(), 0, 0, 1, FlashMaterial());
    canvas.draw_string(font, {10.0f, 20.0f}, text, style);
    return list;
}

TEST(Font, BundledFontLoadsThroughTheResourceLoader) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->is_valid());
    EXPECT_EQ(font->path(), BUNDLED_FONT);
    EXPECT_EQ(ResourceLoader::load_as<Font>(BUNDLED_FONT), font);  // cached, shared
}

TEST(Font, MetricsAtTwoSizes) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    // The face is 2048 units per em: ascent 1901, descent 483, no line gap.
    struct Case {
        int size;
        float ascent, descent, line_height;
    };
    const Case cases[] = {{16, 15.0f, 4.0f, 19.0f}, {32, 30.0f, 8.0f, 37.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(font->ascent(c.size), c.ascent) << c.size;
        EXPECT_EQ(font->descent(c.size), c.descent) << c.size;
        EXPECT_EQ(font->line_height(c.size), c.line_height) << c.size;
    }
}

TEST(Font, MeasuresTextAtTwoSizes) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    const std::string texts[] = {"Score", "Vies : 3", "Mission réussie !", "« Prêt ? »"};
    // Every glyph's step, its advance and the kerning with the next, is rounded on its own.
    const auto rounded_width = [&](const std::u32string& cps, int size) {
        float width = 0.0f;
        for (size_t i = 0; i < cps.size(); ++i) {
            const float kern = i + 1 < cps.size() ? font->kerning(cps[i], cps[i + 1], size) : 0.0f;
            width += std::round(font->char_advance(cps[i], size) + kern);
        }
        return width;
    };
    for (const std::string& text : texts) {
        const std::u32string cps = Utf8Decoder::decode(text);
        const Vector2 small = font->string_size(text, 16);
        const Vector2 large = font->string_size(text, 32);
        EXPECT_EQ(small.x, rounded_width(cps, 16)) << text;
        EXPECT_EQ(large.x, rounded_width(cps, 32)) << text;
        EXPECT_EQ(small.y, 19.0f) << text;
        EXPECT_EQ(large.y, 37.0f) << text;
        // Twice the size is twice as wide, give or take half a pixel per glyph at each size.
        EXPECT_NEAR(large.x, small.x * 2.0f, 1.5f * static_cast<float>(cps.size())) << text;
    }
}

/// The pen of each inked or blank glyph of one line, in order.
std::vector<float> pen_positions(const Font& font, std::string_view text, int size) {
    std::vector<float> pens;
    font.layout(text, size, [&](int, Vector2 pen) { pens.push_back(pen.x); });
    return pens;
}

// A letter pair is always the same whole number of pixels apart: the font's advance of the
// first plus their kerning, rounded once. Rounding each pen on its own instead lets the
// rounding error of neighbours add up, so one pair stands a pixel closer and the next a pixel
// farther ("Flameth rower").
TEST(Font, PenStepsAreEachPairsRoundedAdvance) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        int size;
    };
    const Case cases[] = {{"Flamethrower", 10},      {"Flamethrower", 8},
                          {"Flamethrower", 12},      {"Heavy Machine Gun", 10},
                          {"Mission réussie !", 16}, {"AVATAR Wave", 32}};
    for (const Case& c : cases) {
        const std::u32string cps = Utf8Decoder::decode(c.text);
        const std::vector<float> pens = pen_positions(*font, c.text, c.size);
        ASSERT_EQ(pens.size(), cps.size()) << c.text;
        EXPECT_EQ(pens[0], 0.0f) << c.text;
        for (size_t i = 1; i < cps.size(); ++i) {
            const float step = std::round(font->char_advance(cps[i - 1], c.size) +
                                          font->kerning(cps[i - 1], cps[i], c.size));
            EXPECT_GT(pens[i], pens[i - 1]) << c.text << " @" << c.size << " glyph " << i;
            EXPECT_EQ(pens[i] - pens[i - 1], step) << c.text << " @" << c.size << " glyph " << i;
        }
    }
    // The banner's word at the HUD's size: "t" to "h" and "h" to "r" keep their own widths
    // (3.92 and 6.34 px) instead of trading a pixel (3 and 7).
    const std::vector<float> pens = pen_positions(*font, "Flamethrower", 10);
    ASSERT_EQ(pens.size(), 12u);
    EXPECT_EQ(pens[6] - pens[5], 4.0f);
    EXPECT_EQ(pens[7] - pens[6], 6.0f);
}

TEST(Font, LinesStackAndTheWidestLineWins) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    const float wide = font->string_size("Partie terminée", 16).x;
    const Vector2 two = font->string_size("Fin\nPartie terminée", 16);
    EXPECT_EQ(two.x, wide);
    EXPECT_EQ(two.y, 2.0f * 19.0f);
    EXPECT_EQ(font->string_size("", 16), Vector2(0.0f, 19.0f));
    EXPECT_EQ(font->string_size("\n", 16), Vector2(0.0f, 38.0f));
}

TEST(Font, KerningPullsPairsTogether) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    EXPECT_LT(font->kerning(U'A', U'V', 32), 0.0f);
    EXPECT_LT(font->string_size("AV", 32).x,
              std::ceil(font->char_advance(U'A', 32) + font->char_advance(U'V', 32)));
}

TEST(Font, IllFormedTextMeasuresAsReplacementCharacters) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->has_char(Utf8Decoder::REPLACEMENT));
    EXPECT_EQ(font->string_size("a\xFF"
                                "b",
                                16),
              font->string_size("a\xEF\xBF\xBD"
                                "b",
                                16));
    EXPECT_EQ(font->string_size("\xE2\x82", 16), font->string_size("\xEF\xBF\xBD", 16));
    // Sizes outside the supported range are clamped rather than refused.
    EXPECT_EQ(font->string_size("x", 0), font->string_size("x", Font::MIN_SIZE));
    EXPECT_EQ(font->string_size("x", 100000), font->string_size("x", Font::MAX_SIZE));
}

TEST(Font, AtlasHoldsAccentedLetters) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    for (char32_t cp : Utf8Decoder::decode(ACCENTED)) {
        EXPECT_TRUE(font->has_char(cp)) << static_cast<uint32_t>(cp);
        const Glyph& g = font->glyph(font->glyph_index(cp), 16);
        ASSERT_GT(g.region.width, 0) << static_cast<uint32_t>(cp);
        ASSERT_GT(g.region.height, 0) << static_cast<uint32_t>(cp);
        EXPECT_GT(max_alpha(font->atlas_image(), g.region), 128) << static_cast<uint32_t>(cp);
    }
    // An accented capital reaches above a plain one: the accent is in the picture.
    const Glyph& e_acute = font->glyph(font->glyph_index(U'É'), 16);
    const Glyph& e_plain = font->glyph(font->glyph_index(U'E'), 16);
    EXPECT_LT(e_acute.offset.y, e_plain.offset.y);
}

TEST(Font, OutlinedGlyphIsTheLetterGrownOnEverySide) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    const int index = font->glyph_index(U'é');
    const Glyph plain = font->glyph(index, 16);
    const Glyph outlined = font->glyph(index, 16, 2);
    EXPECT_EQ(outlined.region.width, plain.region.width + 4);
    EXPECT_EQ(outlined.region.height, plain.region.height + 4);
    EXPECT_EQ(outlined.offset, plain.offset - Vector2(2.0f, 2.0f));
    // Every inked pixel of the letter is at least as inked in its outline.
    const Image& atlas = font->atlas_image();
    for (int y = 0; y < plain.region.height; ++y) {
        for (int x = 0; x < plain.region.width; ++x) {
            const uint32_t a =
                atlas.get_pixel_rgba32(plain.region.x + x, plain.region.y + y) & 0xFF;
            const uint32_t b =
                atlas.get_pixel_rgba32(outlined.region.x + x + 2, outlined.region.y + y + 2) & 0xFF;
            ASSERT_GE(b + 1, a) << x << "," << y;
        }
    }
}

TEST(Font, DrawStringEmitsOneQuadPerInkedGlyphAndPass) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    TextStyle plain;
    plain.size = 16;
    const DrawList letters = draw(*font, "Prêt ?", plain);  // five inked glyphs, one space
    ASSERT_EQ(letters.commands.size(), 1u);
    EXPECT_EQ(letters.commands[0].texture, font->atlas_texture());
    EXPECT_EQ(letters.commands[0].vertex_count, 5u * 6u);

    TextStyle decorated = plain;
    decorated.outline_size = 1;
    decorated.outline_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    decorated.shadow_offset = {1.0f, 1.0f};
    decorated.shadow_color = Color(0.0f, 0.0f, 0.0f, 0.5f);
    const DrawList all = draw(*font, "Prêt ?", decorated);
    ASSERT_EQ(all.commands.size(), 1u);
    ASSERT_EQ(all.commands[0].vertex_count, 3u * 5u * 6u);
    // Shadow first, outline next, the letters last (on top), each in its own colour.
    EXPECT_EQ(all.vertices[0].color, decorated.shadow_color);
    EXPECT_EQ(all.vertices[30].color, decorated.outline_color);
    EXPECT_EQ(all.vertices[60].color, decorated.color);
    EXPECT_EQ(all.vertices[0].position - all.vertices[30].position, Vector2(1.0f, 1.0f));
}

TEST(Font, GlyphQuadsSampleTheirAtlasRegion) {
    const auto font = bundled_font();
    ASSERT_TRUE(font);
    TextStyle style;
    style.size = 32;
    const DrawList list = draw(*font, "ç", style);
    ASSERT_EQ(list.vertices.size(), 6u);
    const Glyph& g = font->glyph(font->glyph_index(U'ç'), 32);
    const Texture* atlas = font->atlas_texture();
    const DrawVertex& top_left = list.vertices[0];
    const DrawVertex& bottom_right = list.vertices[2];
    EXPECT_FLOAT_EQ(top_left.uv.x * atlas->width(), static_cast<float>(g.region.x));
    EXPECT_FLOAT_EQ(top_left.uv.y * atlas->height(), static_cast<float>(g.region.y));
    EXPECT_FLOAT_EQ(bottom_right.uv.x * atlas->width(),
                    static_cast<float>(g.region.x + g.region.width));
    // The quad sits on the baseline where the glyph says, in whole pixels.
    EXPECT_EQ(top_left.position, Vector2(10.0f, 20.0f) + g.offset);
    EXPECT_EQ(bottom_right.position - top_left.position,
              Vector2(static_cast<float>(g.region.width), static_cast<float>(g.region.height)));
}

TEST(Font, UnusableBytesAreRefusedWithoutCrashing) {
    const std::vector<uint8_t> real = bundled_bytes();
    ASSERT_GT(real.size(), 1000u);
    std::vector<uint8_t> bad_table = real;
    bad_table[12 + 8] = 0x7F;  // first table's offset far beyond the end
    std::vector<uint8_t> cut(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"header only", std::vector<uint8_t>(real.begin(), real.begin() + 12)},
        {"table outside the file", bad_table},
        {"cut in half", cut},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Font font;
        EXPECT_FALSE(font.load_from_memory(c.bytes, c.name)) << c.name;
        EXPECT_TRUE(log.contains("Font:")) << c.name;
        EXPECT_FALSE(font.is_valid());
        EXPECT_EQ(font.string_size("abc", 16), Vector2());
        EXPECT_TRUE(draw(font, "abc", TextStyle()).commands.empty());
    }
}

TEST(Font, ADamagedFontFileIsReportedOnceHoweverOftenItIsAskedFor) {
    const std::vector<uint8_t> real = bundled_bytes();
    ASSERT_GT(real.size(), 4000u);
    const auto text_of = [](const std::vector<uint8_t>& bytes, size_t size) {
        return std::string(bytes.begin(), bytes.begin() + static_cast<long>(size));
    };
    const testing::TempDataRoot data("tarvik_fonts");
    FontFormat::install();
    const auto refusals = [](const LogCapture& log) {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.find("Font: assets/fonts/broken is not a usable font") != std::string::npos;
        });
    };
    LogCapture log;
    data.write("assets/fonts/broken.ttf", text_of(real, 3000));
    // The default theme and a loaded theme both ask for the same font.
    EXPECT_EQ(ResourceLoader::load_as<Font>("assets/fonts/broken"), nullptr);
    EXPECT_EQ(ResourceLoader::load_as<Font>("assets/fonts/broken"), nullptr);
    EXPECT_EQ(refusals(log), 1);

    // Damaged another way, it is a new fault worth its own line; repaired, it loads.
    data.write("assets/fonts/broken.ttf", text_of(real, 2000));
    EXPECT_EQ(ResourceLoader::load_as<Font>("assets/fonts/broken"), nullptr);
    EXPECT_EQ(refusals(log), 2);
    data.write("assets/fonts/broken.ttf", text_of(real, real.size()));
    const auto repaired = ResourceLoader::load_as<Font>("assets/fonts/broken");
    ASSERT_NE(repaired, nullptr);
    EXPECT_TRUE(repaired->is_valid());
}

}  // namespace
}  // namespace tarvik
