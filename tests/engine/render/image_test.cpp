/*
 * Checks Image from single pixels up to PNG files: storage and clamping, clipping at the borders,
 * copying, blending and flipping, then encoding and decoding. Pixels are compared as packed 32-bit
 * values with red in the top byte and alpha in the lowest. Many tests start from pattern(), whose
 * pixels all differ, and work out which source pixel each result should hold. The PNG tests first
 * prove that good data survives, then feed in damaged or oversized data and expect a reason and an
 * empty picture. Tests that expect a logged error create a LogCapture before the failing call.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/string_hash.h"

namespace tarvik {
namespace {

constexpr uint32_t RED = 0xff0000ffu;
constexpr uint32_t BLUE = 0x0000ffffu;

// A picture whose every pixel differs, so copies, flips and codecs that misplace one show.
Image pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unique for sizes up to 16 by 16, where v stays within a byte; a larger picture would
            // repeat values and spill into other channels. Pixel (1, 2) has v = 18 and packs to
            // 0x12ed7e4c. Alpha starts at 64, so no pattern pixel equals the 0 of an untouched
            // one.
            const auto v = static_cast<uint32_t>(x * 16 + y);
            image.set_pixel_rgba32(x, y,
                                   (v << 24) | ((255 - v) << 16) | ((v * 7) & 0xff) << 8 |
                                       static_cast<uint32_t>(64 + x * 12));
        }
    }
    return image;
}

// The process id keeps test processes running at the same time apart, and the name separates uses
// within one process. Leftovers are removed first, so the directory starts empty. The caller
// removes it when done.
std::filesystem::path temp_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvik_image_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Image, NewPictureIsTransparentAndPixelsRoundTrip) {
    Image image(3, 2);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.data().size(), 3u * 2u * 4u);
    EXPECT_EQ(image.get_pixel_rgba32(2, 1), 0u);

    image.set_pixel(1, 1, Color::rgba8(10, 20, 30, 40));
    EXPECT_EQ(image.get_pixel_rgba32(1, 1), 0x0a141e28u);
    EXPECT_EQ(image.get_pixel(1, 1), Color::rgba8(10, 20, 30, 40));
    // Components outside 0..1 are clamped when stored.
    image.set_pixel(0, 0, Color(2.0f, -1.0f, 0.5f, 1.0f));
    // 0.5 * 255 = 127.5 is stored as 0x80, so the conversion rounds instead of truncating.
    EXPECT_EQ(image.get_pixel_rgba32(0, 0), 0xff0080ffu);
}

TEST(Image, OutsideReadsAreTransparentAndWritesAreDropped) {
    Image image(2, 2, Color(1, 1, 1, 1));
    // The whole buffer is compared at the end, because a write at (2, 0) without a bounds check
    // could land on pixel (0, 1) of this 2 by 2 picture. The white fill makes a stray read visible
    // too.
    const Bytes before = image.data();
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        image.set_pixel_rgba32(x, y, RED);
        EXPECT_EQ(image.get_pixel_rgba32(x, y), 0u);
        EXPECT_EQ(image.get_pixel(x, y), Color(0, 0, 0, 0));
    }
    EXPECT_EQ(image.data(), before);
}

// A constructor returns no status, so a refused size shows as an empty picture and a log line.
TEST(Image, SizesBeyondTheLimitsGiveAnEmptyPictureWithAnError) {
    LogCapture log;
    EXPECT_TRUE(Image(-1, 4).is_empty());
    EXPECT_TRUE(Image(Image::MAX_DIMENSION + 1, 1).is_empty());
    EXPECT_TRUE(Image(8000, 8000).is_empty());  // within each side, beyond the pixel count
    EXPECT_TRUE(log.contains("Image: size"));
}

TEST(Image, FillRectIsClippedToThePicture) {
    Image image(4, 3);
    // The rectangle spans x -2 to 1 and y 1 to 10. Clipping must also take the cut part off the
    // width: keeping 4 pixels from x 0 would fill the whole row.
    image.fill_rect({-2, 1, 4, 10}, Color(1, 0, 0, 1));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 2 && y >= 1;
            EXPECT_EQ(image.get_pixel_rgba32(x, y), inside ? RED : 0u) << x << "," << y;
        }
    }
}

TEST(Image, BlitCopiesTheClippedRegionAlphaIncluded) {
    struct Case {
        ImageRect src;
        int dx, dy;
        // Expected: destination (x, y) holds source (x - ox, y - oy) inside [x0, x1) x [y0, y1).
        int ox, oy, x0, y0, x1, y1;
    };
    // The offset is the destination minus the source corner. In the second case it is 0 - 2 = -2,
    // so destination (0, 0) holds source (2, 2), and the 8 by 8 request shrinks to the 6 by 6 left
    // in the source. In the third, a 3 by 3 block at (-1, -2) keeps two columns and one row, and
    // destination (0, 0) holds source (1, 2).
    const Case cases[] = {
        {{0, 0, 4, 4}, 1, 1, 1, 1, 1, 1, 5, 5},      // whole source, fully inside
        {{2, 2, 8, 8}, 0, 0, -2, -2, 0, 0, 6, 6},    // source rect past its picture
        {{0, 0, 3, 3}, -1, -2, -1, -2, 0, 0, 2, 1},  // destination off the top-left
        {{0, 0, 4, 4}, 6, 6, 0, 0, 6, 6, 6, 6},      // destination off the bottom-right
        {{0, 0, 0, 3}, 0, 0, 0, 0, 0, 0, 0, 0},      // empty rectangle
    };
    const Image src = pattern(8, 8);
    for (const Case& c : cases) {
        Image dest(6, 6);
        dest.blit_rect(src, c.src, c.dx, c.dy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool copied = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                // Pixels outside the copied area must keep the transparent 0 of the new picture.
                const uint32_t want = copied ? src.get_pixel_rgba32(x - c.ox, y - c.oy) : 0u;
                EXPECT_EQ(dest.get_pixel_rgba32(x, y), want)
                    << "case src.x=" << c.src.x << " dx=" << c.dx << " at " << x << "," << y;
            }
        }
    }
}

TEST(Image, BlitWithinOnePictureHandlesOverlap) {
    Image image = pattern(6, 1);
    const Image before = image;
    // Pixels 0 to 3 move onto 2 to 5. A plain left-to-right copy would overwrite pixel 2 before
    // reading it, and pixel 4 would then receive the old pixel 0 instead of the old pixel 2.
    image.blit_rect(image, {0, 0, 4, 1}, 2, 0);
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(image.get_pixel_rgba32(x, 0), before.get_pixel_rgba32(x - 2, 0));
}

TEST(Image, BlendCompositesSourceOverDestination) {
    struct Case {
        uint32_t dest;
        uint32_t src;
        uint32_t expected;
    };
    // Colours are stored unmultiplied, so the blend divides by the resulting alpha. In the last
    // case alpha is 128 + 128 * 127 / 255 = 191.75, stored as 0xc0; red is 255 * 128 / 191.75,
    // about 170 (0xaa), and blue 255 * 63.75 / 191.75, about 85 (0x55).
    const Case cases[] = {
        {BLUE, RED, RED},                         // opaque source replaces
        {BLUE, 0xff000000u, BLUE},                // transparent source leaves
        {BLUE, 0xff000080u, 0x80007fffu},         // half red over opaque blue
        {0x00000000u, 0xff000080u, 0xff000080u},  // over nothing keeps colour and alpha
        {0x0000ff80u, 0xff000080u, 0xaa0055c0u},  // both translucent
    };
    for (const Case& c : cases) {
        Image dest(1, 1);
        dest.set_pixel_rgba32(0, 0, c.dest);
        Image src(1, 1);
        src.set_pixel_rgba32(0, 0, c.src);
        dest.blend_rect(src, {0, 0, 1, 1}, 0, 0);
        EXPECT_EQ(dest.get_pixel_rgba32(0, 0), c.expected) << std::hex << c.dest << " " << c.src;
    }
}

TEST(Image, FlipsMirrorEveryPixel) {
    // Odd sides give a middle column and row that must stay in place while the rest swap around
    // them.
    const Image original = pattern(5, 3);
    Image mirrored = original;
    mirrored.flip_x();
    Image upside = original;
    upside.flip_y();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(mirrored.get_pixel_rgba32(x, y), original.get_pixel_rgba32(4 - x, y));
            EXPECT_EQ(upside.get_pixel_rgba32(x, y), original.get_pixel_rgba32(x, 2 - y));
        }
    }
    mirrored.flip_x();
    EXPECT_EQ(mirrored, original);
}

TEST(Image, GetRegionCopiesTheClippedPart) {
    const Image original = pattern(4, 4);
    // Asks for x 2 to 6 and y 1 to 2 of a 4 by 4 picture; only columns 2 and 3 exist, so the
    // result is 2 by 2 and its (1, 1) is the original's (3, 2).
    const Image region = original.get_region({2, 1, 5, 2});
    ASSERT_EQ(region.width(), 2);
    ASSERT_EQ(region.height(), 2);
    EXPECT_EQ(region.get_pixel_rgba32(1, 1), original.get_pixel_rgba32(3, 2));
    EXPECT_TRUE(original.get_region({5, 5, 2, 2}).is_empty());
}

TEST(ImagePng, RoundTripKeepsPixelsAndBytes) {
    const Image original = pattern(13, 7);
    const Bytes first = original.save_png_to_memory();
    ASSERT_FALSE(first.empty());
    // Encoding the same picture twice must give identical bytes, and so must encoding the decoded
    // copy below. The pattern's partial alphas also show that colours come back exact under
    // transparency.
    EXPECT_EQ(original.save_png_to_memory(), first);

    Image decoded;
    std::string error;
    ASSERT_TRUE(decoded.load_png_from_memory(first, &error)) << error;
    EXPECT_EQ(decoded, original);
    EXPECT_EQ(decoded.save_png_to_memory(), first);
}

TEST(ImagePng, EncodedBytesMatchTheCommittedFingerprint) {
    // Generated art is committed and rebuilt by tools; a change of encoder output would show
    // up as changed files everywhere, so the exact bytes of one picture are pinned here.
    const Bytes bytes = pattern(16, 8).save_png_to_memory();
    // Both values depend on pattern() and the 16 by 8 size as well as on the encoder, so a change
    // to any of them changes what is expected here.
    EXPECT_EQ(bytes.size(), 90u);
    EXPECT_EQ(fnv1a_64_bytes(bytes.data(), bytes.size()), 0xbc693b330964c4fcull);
}

TEST(ImagePng, BadBytesAreRefusedWithAReason) {
    const Bytes good = pattern(4, 4).save_png_to_memory();
    const Bytes truncated(good.begin(),
                          good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    const Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    for (const Bytes& bytes : {Bytes{}, garbage, truncated}) {
        // Starts with pixels of its own, so the emptiness check proves that a failed load discards
        // the earlier picture.
        Image image(2, 2);
        std::string error;
        EXPECT_FALSE(image.load_png_from_memory(bytes, &error));
        EXPECT_TRUE(image.is_empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImagePng, HeaderClaimingAHugePictureIsRefusedAsTooLarge) {
    struct Case {
        uint32_t width, height;
    };
    const Case cases[] = {
        {8000, 8000},             // each side within bounds, but 256 MB of RGBA
        {65535, 65535},           // beyond what the decoder itself will look at
        {8193, 1},                // one pixel wider than allowed
        {1, 8193},                //
        {0x7fffffff, 0x7fffffff}  // the largest a PNG can claim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // A valid signature and IHDR, then nothing.
        Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // PNG stores numbers with the high byte first, width before height: 8193 becomes 0, 0,
        // 0x20, 1.
        for (const uint32_t side : {c.width, c.height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<uint8_t>(side >> shift));
            }
        }
        // Eight bits per channel, colour type 6 (RGBA), then zeros for compression, filter and
        // interlace, and four more in the checksum's place.
        bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        Image image;
        std::string error;
        EXPECT_FALSE(image.load_png_from_memory(bytes, &error));
        // The data also ends right after the header, so the exact text shows that the size was
        // judged before the lack of picture data.
        EXPECT_EQ(error, "picture too large");
        EXPECT_TRUE(image.is_empty());
    }
}

TEST(ImagePng, ChunksTheDecoderWouldMishandleAreRefusedBeforeDecoding) {
    // A sound IHDR for 4 x 4 pixels, then an IDAT chunk that claims 2 GiB and holds 4 bytes.
    Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,  'I',
                'H',  'D', 'R', 0,   0,    0,    4,    0,    0,    0,    4,    8,   6,
                0,    0,   0,   0,   0,    0,    0,    0x7f, 0xff, 0xff, 0xf0, 'I', 'D',
                'A',  'T', 1,   2,   3,    4,    0,    0,    0,    0};
    Image image;
    std::string error;
    EXPECT_FALSE(image.load_png_from_memory(bytes, &error));
    EXPECT_EQ(error, "a PNG chunk claims more bytes than the file holds");
    EXPECT_TRUE(image.is_empty());
    // An empty first data chunk would have the decoder copy into a buffer it never made.
    Bytes empty_data(bytes.begin(), bytes.begin() + 33);
    // A chunk of length 0 with its type and checksum field, placed after the 33 bytes kept from
    // above: 8 of signature and 25 of IHDR (4 length, 4 type, 13 data, 4 checksum).
    empty_data.insert(empty_data.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0});
    EXPECT_FALSE(image.load_png_from_memory(empty_data, &error));
    EXPECT_EQ(error, "an empty PNG data chunk before the picture data");
    // The same picture whole still loads.
    const Bytes whole = pattern(4, 4).save_png_to_memory();
    // Loads into the object that was refused twice, so a failure must leave it usable.
    EXPECT_TRUE(image.load_png_from_memory(whole, &error)) << error;
}

TEST(ImagePng, FilesRoundTripAndMissingFilesAreReported) {
    const auto dir = temp_dir("files");
    const Image original = pattern(3, 5);
    // temp_dir does not make "sub", so saving has to create the missing parent directory.
    const std::string file = (dir / "sub" / "picture.png").string();
    ASSERT_TRUE(original.save_png_file(file));
    Image loaded;
    ASSERT_TRUE(loaded.load_png_file(file));
    EXPECT_EQ(loaded, original);

    LogCapture log;
    // The object still holds the picture loaded above, and a missing file must empty it as bad
    // bytes do.
    EXPECT_FALSE(loaded.load_png_file((dir / "missing.png").string()));
    EXPECT_TRUE(loaded.is_empty());
    EXPECT_TRUE(log.contains("Image: cannot read"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
