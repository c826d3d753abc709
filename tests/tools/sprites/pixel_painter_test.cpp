/*
 * Draws into images a few pixels wide and compares the result, as text, with a picture written in
 * the test. The two-colour palette turns letters into pixels through from_map or map, and text()
 * turns pixels back into letters, so a failure can be read row against row.
 */
#include "tools/sprites/pixel_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace tarvik {
namespace {

constexpr uint32_t RED = 0xff0000ffu;
constexpr uint32_t BLUE = 0x0000ffffu;
constexpr uint32_t BLACK = 0x000000ffu;

const Palette& two_colours() {
    static const Palette palette = {{'r', Color(1, 0, 0)}, {'b', Color(0, 0, 1)}};
    return palette;
}

// The picture as text: 'r', 'b', '#' (black), '.' (transparent), '?' (anything else).
std::string text(const Image& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = image.get_pixel_rgba32(x, y);
            // The exact colours are tried before alpha, which is the low byte. Any other pixel
            // with alpha 0 prints '.', whatever its colour bits, while an opaque dark red such as
            // 0x800000ff prints '?'.
            out += p == RED           ? 'r'
                   : p == BLUE        ? 'b'
                   : p == BLACK       ? '#'
                   : (p & 0xffu) == 0 ? '.'
                                      : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(PixelPainter, ColourMapSetsKnownLettersAndLeavesTheRestClear) {
    // 'x' has no entry in the palette, so pixel (0, 1) stays as clear as a '.' would.
    const std::string_view rows[] = {"r.b", "xrb"};
    const Image image = PixelPainter::from_map(rows, two_colours());
    EXPECT_EQ(text(image), "r.b\n.rb\n");
}

TEST(PixelPainter, ColourMapWithRaggedRowsIsRefused) {
    const std::string_view rows[] = {"rrr", "rr"};
    LogCapture log;
    EXPECT_TRUE(PixelPainter::from_map(rows, two_colours()).is_empty());
    Image image(4, 4);
    EXPECT_FALSE(PixelPainter(image).map(rows, two_colours()));
    // The first row was well formed, yet no pixel of it may have been drawn.
    EXPECT_EQ(text(image), "....\n....\n....\n....\n");
    EXPECT_TRUE(log.contains("PixelPainter:"));
}

TEST(PixelPainter, OutlineRingsShapesOnTheirFourSides) {
    Image image(5, 5);
    const std::string_view rows[] = {"rr"};
    PixelPainter p(image);
    p.map(rows, two_colours(), 1, 2);
    p.outline(Color(0, 0, 0));
    EXPECT_EQ(text(image),
              ".....\n"
              ".##..\n"
              "#rr#.\n"
              ".##..\n"
              ".....\n");
}

TEST(PixelPainter, ShapesFillThePixelsWhoseCentresTheyCover) {
    Image image(6, 5);
    PixelPainter p(image);
    p.rect(0, 0, 2, 1, Color(1, 0, 0));
    // Pixel centres lie at half units: (3.5, 2.5) is 0.71 from the disc's centre and is filled,
    // (2.5, 2.5) is 1.58 away and is not.
    p.disc({4.0f, 3.0f}, 1.0f, Color(0, 0, 1));
    p.bar({0.0f, 4.0f}, 0.0f, {0.0f, 3.0f}, {0.0f, 1.0f}, Color(1, 0, 0));
    EXPECT_EQ(text(image),
              "rr....\n"
              "......\n"
              "...bb.\n"
              "...bb.\n"
              "rrr...\n");
}

TEST(PixelPainter, QuarterTurnMovesEveryPixelExactly) {
    const std::string_view rows[] = {"rrb", "..."};
    const Image src = PixelPainter::from_map(rows, two_colours());
    Image image(3, 4);
    // A quarter turn clockwise about the source's top-left corner, placed at (2, 0): the row
    // becomes a column going down.
    PixelPainter(image).rotated(src, {0.0f, 0.0f}, math::PI / 2.0f, {2.0f, 0.0f});
    EXPECT_EQ(text(image),
              ".r.\n"
              ".r.\n"
              ".b.\n"
              "...\n");
}

}  // namespace
}  // namespace tarvik
