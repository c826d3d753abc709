// The atlas toolkit's operations where a slip shows: regions at a picture's border, stamps
// clipped at a tile's edge, carving depths, cut-out sizes, puddle spans and recolouring ranges.
#include "tools/levels/ground_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

using namespace ground_pixels;

constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color RED{1.0f, 0.0f, 0.0f, 1.0f};

int opaque_count(const Image& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) n += is_opaque(picture.get_pixel(x, y)) ? 1 : 0;
    }
    return n;
}

TEST(GroundPixels, RegionsMustLieWhollyInsideThePicture) {
    const Image sheet(32, 16, WHITE);
    struct Case {
        ImageRect rect;
        bool accepted;
    };
    // A rectangle may touch the right and bottom borders but not cross them: 16 + 16 = 32 fits the
    // width of 32, while 17 + 16 = 33 does not.
    const Case cases[] = {
        {{0, 0, 32, 16}, true},  {{16, 0, 16, 16}, true}, {{17, 0, 16, 16}, false},
        {{0, 1, 16, 16}, false}, {{-1, 0, 4, 4}, false},  {{0, -1, 4, 4}, false},
        {{4, 4, 0, 4}, false},   {{0, 0, 33, 1}, false},
    };
    for (const Case& c : cases) {
        const std::optional<Image> part = region(sheet, c.rect);
        EXPECT_EQ(part.has_value(), c.accepted) << c.rect.x << "," << c.rect.y;
        if (part) {
            EXPECT_EQ(part->width(), c.rect.width);
        }
    }
}

TEST(GroundPixels, StampsAreCutOffAtTheTilesEdgesAndByTheirRowLimit) {
    const Image dot(3, 3, RED);
    Image tile = blank();
    // A 3x3 stamp at -1 covers -1 to 1, of which 0 and 1 lie on the tile, hence 2 x 2 = 4 pixels;
    // at 15 one column and one row are left, hence 1.
    stamp(tile, dot, -1, -1);
    stamp(tile, dot, 15, 15);
    EXPECT_EQ(opaque_count(tile), 4 + 1);
    EXPECT_EQ(tile.get_pixel(1, 1), RED);
    EXPECT_EQ(tile.get_pixel(15, 15), RED);

    Image limited = blank();
    // The last argument limits the rows drawn: 2 rows of 3 pixels give 6, and a limit of 0 draws
    // nothing.
    stamp(limited, dot, 4, 4, 2);
    stamp(limited, dot, 10, 4, 0);
    EXPECT_EQ(opaque_count(limited), 6);

    Image bottom = blank();
    // The stamp is centred and rests on the bottom row: (16 - 5) / 2 rounds down to 5, so it fills
    // columns 5 to 9 of rows 14 and 15.
    stamp_bottom(bottom, Image(5, 2, RED));
    EXPECT_EQ(bottom.get_pixel(5, 14), RED);
    EXPECT_EQ(bottom.get_pixel(9, 15), RED);
    EXPECT_EQ(opaque_count(bottom), 10);
}

TEST(GroundPixels, EmptyListsAndZeroDensityDrawNothingFromTheGenerator) {
    Rng rng(7);
    // Comparing states catches a draw whose result goes unused; one extra draw would change
    // whatever the same seed gives afterwards.
    const Rng::State before = rng.get_state();
    Image tile = blank();
    scatter(rng, tile, {}, 5, 0, 15);
    const Color tones[] = {RED, WHITE};
    const Image flat = earth(rng, tones, 0.0, 1);
    EXPECT_EQ(rng.get_state(), before);
    EXPECT_EQ(opaque_count(tile), 0);
    EXPECT_EQ(flat, Image(16, 16, WHITE));
}

TEST(GroundPixels, ScatteredStampsStayInsideTheirRows) {
    // The second stamp is 8 rows high, taller than the band from 6 to 12 even with both ends
    // counted, and still must not reach above row 6.
    const std::vector<Image> stamps = {Image(4, 3, RED), Image(16, 8, RED)};
    for (uint64_t seed = 0; seed < 40; ++seed) {
        Rng rng(seed);
        Image tile = blank();
        scatter(rng, tile, stamps, 3, 6, 12);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 16; ++x) ASSERT_FALSE(is_opaque(tile.get_pixel(x, y))) << seed;
        }
    }
}

TEST(GroundPixels, CarvingCutsNoDeeperThanItsInsetAndRoundsTheTop) {
    const Image full(16, 16, WHITE);
    for (uint64_t seed = 0; seed < 40; ++seed) {
        for (const int side : {-1, 1}) {
            Rng rng(seed);
            const Image carved = carve(rng, full, side, RED, true, 2);
            for (int y = 0; y < 16; ++y) {
                int cut = 0;
                while (cut < 16 && !is_opaque(carved.get_pixel(side < 0 ? cut : 15 - cut, y))) {
                    ++cut;
                }
                // Row 0 must lose exactly 3 pixels, row 1 loses 2 or 3 and row 2 loses 1 to 3,
                // which rounds the corner; from row 3 down the inset of 2 is the limit and a row
                // may stay uncut.
                EXPECT_LE(cut, y < 3 ? 3 : 2) << seed << " row " << y;
                if (y < 3) {
                    EXPECT_GE(cut, 3 - y) << seed << " row " << y;
                }
                EXPECT_EQ(carved.get_pixel(side < 0 ? cut : 15 - cut, y), RED);
                EXPECT_EQ(carved.get_pixel(side < 0 ? 15 : 0, y), WHITE);
            }
        }
    }
}

TEST(GroundPixels, BlobsKeepShapesUpToTheirSizeLimitInScanOrder) {
    Image picture(40, 12);
    picture.fill_rect({0, 0, 6, 6}, WHITE);              // exactly the limit: kept
    picture.fill_rect({10, 0, 7, 2}, WHITE);             // one too wide: dropped
    picture.fill_rect({20, 0, 2, 7}, WHITE);             // one too high: dropped
    picture.fill_rect({30, 0, 1, 2}, WHITE);             // too few pixels: dropped
    picture.fill_rect({30, 8, 3, 1}, RED);               // kept, after the first
    picture.set_pixel(36, 8, {1.0f, 1.0f, 1.0f, 0.4f});  // not opaque enough
    // A shape needs at least 3 pixels and may be at most 6 wide and 6 high; what is kept comes
    // back cropped to its own size.
    const std::vector<Image> shapes = blobs(picture, 0.2, 3, 6);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], Image(6, 6, WHITE));
    EXPECT_EQ(shapes[1], Image(3, 1, RED));
}

TEST(GroundPixels, PuddlesSpanTheirWidthWithTheHighlightInside) {
    const Color deep = hex(0x102030), mid = hex(0x405060), light = hex(0xa0b0c0);
    struct Case {
        int width, first, last, light_first, light_last;
    };
    // The left end is (16 - width) / 2 rounded down, so width 13 starts at 1 and ends at 13. In
    // these cases the highlight is four pixels long and starts two past that end.
    const Case cases[] = {{10, 3, 12, 5, 8}, {13, 1, 13, 3, 6}, {12, 2, 13, 4, 7}};
    for (const Case& c : cases) {
        const Image p = puddle(deep, mid, light, c.width);
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= c.first && x <= c.last;
            const bool end = x == c.first || x == c.last;
            const bool lit = x >= c.light_first && x <= c.light_last;
            const Color top = !inside ? Color(0, 0, 0, 0) : (end ? deep : (lit ? light : mid));
            EXPECT_EQ(p.get_pixel(x, 0), top) << c.width << " x " << x;
            EXPECT_EQ(is_opaque(p.get_pixel(x, 1)), inside && !end) << c.width << " x " << x;
        }
        // The second row lacks both end pixels: width 10 gives 10 + 8 = 18.
        EXPECT_EQ(opaque_count(p), 2 * c.width - 2);
    }
}

TEST(GroundPixels, RampMapsBrightnessOntoItsColours) {
    const Color colours[] = {hex(0x000010), hex(0x000020), hex(0x000030)};
    Image flat(2, 1, hex(0x808080));
    flat.set_pixel_rgba32(1, 0, 0xffffff7f);  // just under half opaque
    const Image one = ramp(flat, colours);
    EXPECT_EQ(one.get_pixel(0, 0), colours[0]);
    EXPECT_EQ(one.get_pixel_rgba32(1, 0), 0u);

    Image grades(3, 1);
    grades.set_pixel(0, 0, hex(0x000000));
    grades.set_pixel(1, 0, hex(0x808080));
    grades.set_pixel(2, 0, hex(0xffffff));
    // With fixed bounds, black lies below 0.3 and takes the first colour, white lies above 0.7 and
    // takes the last. Grey 0x80 is about 0.5, halfway between the bounds, and takes the middle
    // one.
    const Image fixed = ramp(grades, colours, 0.3, 0.7);
    EXPECT_EQ(fixed.get_pixel(0, 0), colours[0]);
    EXPECT_EQ(fixed.get_pixel(1, 0), colours[1]);
    EXPECT_EQ(fixed.get_pixel(2, 0), colours[2]);
}

TEST(GroundPixels, OutlineGrowsTheShapeByOnePixelWithOpenCorners) {
    const Image out = outline(Image(2, 1, WHITE), RED);
    ASSERT_EQ(out.width(), 4);
    ASSERT_EQ(out.height(), 3);
    EXPECT_EQ(out.get_pixel(0, 1), RED);
    EXPECT_EQ(out.get_pixel(1, 1), WHITE);
    EXPECT_EQ(out.get_pixel(2, 0), RED);
    // The picture is 4 x 3 = 12 pixels; leaving the 4 corners clear makes 8, the 2 original ones
    // and 6 of outline.
    EXPECT_EQ(out.get_pixel_rgba32(0, 0), 0u);
    EXPECT_EQ(opaque_count(out), 2 + 6);
}

}  // namespace
}  // namespace tarvik
