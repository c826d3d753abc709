/*
 * Checks the weapon pictures from single samples up to the files on disk. The drawing tests work
 * on images in memory and compare whole 32-bit colours or the alpha byte alone, while the sampling
 * tests feed hand-picked input straight to the disc's class function and the majority vote. The
 * tests that write files each take a folder of their own and remove it at the end; one of them
 * also moves the whole process into that folder for a single call.
 */
#include "tools/sprites/weapon_sprite_painter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"

namespace tarvik {
namespace {

using W = WeaponSpritePainter;

constexpr uint32_t CLEAR = 0x00000000u;
// The palette's fractions in 8 bits, rounded half away from zero.
constexpr uint32_t K = 0x1a1714ffu;  // outline (0.1, 0.09, 0.08)
// The bytes run red, green, blue, alpha from the top: 0.92 * 255 = 234.6 rounds to 235, which is
// 0xeb. Alpha sits lowest, so `& 0xffu` picks out the opacity.
constexpr uint32_t H = 0xebf0f2ffu;  // highlight (0.92, 0.94, 0.95)
constexpr uint32_t WHITE = 0xffffffffu;
constexpr uint32_t T = 0xf240cc66u;  // translucent magenta glow, alpha 0.4
constexpr uint32_t G = 0xff59d1ffu;  // magenta (1.0, 0.35, 0.82)
constexpr uint32_t R = 0xff941fffu;  // orange (1.0, 0.58, 0.12)

// The process id keeps test runs side by side apart, and the name does so within one run. Ids get
// reused, so anything left under the same name is deleted first.
std::filesystem::path temp_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvik_weapon_sprites_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The result refers into the vector passed in, which has to outlive it. An unknown name fails the
// test without stopping it and yields a static empty image, so the reference stays valid.
const Image& picture(const std::vector<W::Picture>& pictures, const std::string& file) {
    for (const W::Picture& p : pictures) {
        if (p.file == file) return p.image;
    }
    static const Image none;
    ADD_FAILURE() << "no picture " << file;
    return none;
}

TEST(WeaponSpritePainter, SixPicturesInOrderWithTheirSizes) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    const Case cases[] = {
        {"spread_shot.png", 12, 7},  {"bouncer_ball.png", 10, 10}, {"spread_gun_icon.png", 26, 9},
        {"bouncer_icon.png", 24, 9}, {"disc_blade.png", 56, 14},   {"disc_icon.png", 24, 10},
    };
    const std::vector<W::Picture> pictures = W::pictures();
    // Fatal, because the loop indexes `cases` by the number of pictures and would run past the
    // array if there were more of them.
    ASSERT_EQ(pictures.size(), std::size(cases));
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(pictures[i].file, cases[i].file);
        EXPECT_EQ(pictures[i].image.width(), cases[i].width);
        EXPECT_EQ(pictures[i].image.height(), cases[i].height);
    }
}

TEST(WeaponSpritePainter, MapPicturesTakeTheirPaletteColours) {
    struct Case {
        const char* file;
        int x;
        int y;
        uint32_t rgba;
    };
    const Case cases[] = {
        {"spread_shot.png", 0, 0, CLEAR},     {"spread_shot.png", 5, 0, T},
        {"spread_shot.png", 0, 3, T},         {"spread_shot.png", 5, 3, WHITE},
        {"spread_shot.png", 11, 3, G},        {"spread_shot.png", 11, 0, CLEAR},
        {"bouncer_ball.png", 0, 0, CLEAR},    {"bouncer_ball.png", 3, 0, K},
        {"bouncer_ball.png", 4, 2, H},        {"bouncer_ball.png", 1, 4, R},
        {"spread_gun_icon.png", 25, 3, K},    {"spread_gun_icon.png", 24, 3, G},
        {"spread_gun_icon.png", 0, 0, CLEAR}, {"bouncer_icon.png", 9, 3, R},
        {"bouncer_icon.png", 23, 8, CLEAR},   {"disc_icon.png", 0, 0, CLEAR},
        {"disc_icon.png", 0, 4, K},           {"disc_icon.png", 23, 6, K},
    };
    const std::vector<W::Picture> pictures = W::pictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(picture(pictures, c.file).get_pixel_rgba32(c.x, c.y), c.rgba);
    }
}

TEST(WeaponSpritePainter, DiscFramesStayInsideTheirTeethAndShowTheHub) {
    const Image sheet = W::disc_sheet();
    for (int f = 0; f < W::DISC_FRAMES; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const int x0 = W::DISC_SIZE * f;
        for (int y = 0; y < W::DISC_SIZE; ++y) {
            for (int x = 0; x < W::DISC_SIZE; ++x) {
                // Measured from the pixel's centre to the disc's centre at (7, 7): pixel (0, 0) is
                // 9.19 away and must be transparent, pixel (7, 0) is 6.52 away and goes unchecked.
                const double r = std::hypot(x + 0.5 - 7.0, y + 0.5 - 7.0);
                if (r > 6.8) {
                    EXPECT_EQ(sheet.get_pixel_rgba32(x0 + x, y) & 0xffu, 0u) << x << "," << y;
                }
            }
        }
        // The disc's centre is the corner where these four pixels meet, about 0.71 from the middle
        // of each.
        for (const auto& [x, y] : {std::pair{6, 6}, {7, 6}, {6, 7}, {7, 7}}) {
            EXPECT_EQ(sheet.get_pixel_rgba32(x0 + x, y), H);
        }
        // The rim is drawn: the disc is not just a hub.
        EXPECT_NE(sheet.get_pixel_rgba32(x0 + 7, 2) & 0xffu, 0u);
    }
}

TEST(WeaponSpritePainter, DiscFramesTurnAndTheFirstMatchesTheIconsPhase) {
    const Image sheet = W::disc_sheet();
    const Image frame0 = sheet.get_region({0, 0, W::DISC_SIZE, W::DISC_SIZE});
    EXPECT_EQ(frame0, W::disc(0.0));
    for (int f = 1; f < W::DISC_FRAMES; ++f) {
        EXPECT_NE(sheet.get_region({W::DISC_SIZE * f, 0, W::DISC_SIZE, W::DISC_SIZE}), frame0);
    }
    // Over the empty top rows the icon shows nothing but the small disc, whose top-left corner
    // is at (11, -2): its centre lands on (18, 5).
    const Image icon = W::disc_icon();
    const Image small = W::disc(0.0, 0.7);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Left of column 11 this reads the small disc at a negative x, so the comparison needs
            // a read outside an image to give the same value as an empty icon pixel.
            EXPECT_EQ(icon.get_pixel_rgba32(x, y), small.get_pixel_rgba32(x - 11, y + 2))
                << x << "," << y;
        }
    }
    EXPECT_EQ(icon.get_pixel_rgba32(18, 5), small.get_pixel_rgba32(7, 7));
}

TEST(WeaponSpritePainter, DiscSampleClassesFromHubToRim) {
    struct Case {
        double x;
        double y;
        char expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 'H'},  {2.0, 0.0, 'k'},   {-2.3, -2.3, 'h'}, {0.0, 3.0, 'd'}, {2.0, -2.0, 'm'},
        {0.0, -4.3, 'k'}, {-4.8, -0.3, 'W'}, {3.3, 3.6, 'H'},   {7.0, 0.0, '.'}, {0.0, 6.9, '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(W::disc_sample(c.x, c.y, 0.0), c.expected) << c.x << "," << c.y;
    }
    // The saw tooth: just past a tooth's start the rim is low, just before its end high.
    const double tooth = 2.0 * 3.14159265358979 / W::DISC_TEETH;
    // Both points lie at radius 6, so nothing but the angle within the tooth can tell them apart.
    EXPECT_EQ(W::disc_sample(6.0 * std::cos(0.05), 6.0 * std::sin(0.05), 0.0), '.');
    EXPECT_NE(W::disc_sample(6.0 * std::cos(tooth - 0.05), 6.0 * std::sin(tooth - 0.05), 0.0), '.');
}

TEST(WeaponSpritePainter, MajorityTieGoesToTheClassMetFirst) {
    struct Case {
        std::string samples;
        char expected;
    };
    const Case cases[] = {
        {"kHkHkHkHkHkHkHkH", 'k'}, {"HkHkHkHkHkHkHkHk", 'H'}, {"kkkkkkkkHHHHHHHH", 'k'},
        {"..kkk...HHHH....", '.'}, {"mdmdmdddddd.....", 'd'},
    };
    // Coming first decides ties and nothing else: in the last case 'm' is met first but has 3
    // samples against 8 for 'd'. The '.' class votes like the others and wins the fourth case with
    // 9 of 16.
    for (const Case& c : cases) {
        EXPECT_EQ(W::majority_class(std::span<const char>(c.samples.data(), c.samples.size())),
                  c.expected)
            << c.samples;
    }
}

TEST(WeaponSpritePainter, OutputFolderIsTheFirstUserArgumentOrTheWorkingFolder) {
    const char* bare[] = {"tarvik_weapon_sprites"};
    const char* named[] = {"tarvik_weapon_sprites", "--", "out/weapons", "ignored"};
    EXPECT_EQ(W::output_folder(CommandLine(1, bare)), ".");
    EXPECT_EQ(W::output_folder(CommandLine(4, named)), "out/weapons");
}

TEST(WeaponSpritePainter, WritesTheSixPicturesIntoTheFolder) {
    const auto dir = temp_dir("named");
    ASSERT_TRUE(W::write_pictures(dir.string()));
    for (const W::Picture& p : W::pictures()) {
        Image read;
        ASSERT_TRUE(read.load_png_file((dir / p.file).string())) << p.file;
        // PNG is lossless, so the picture read back has to match exactly.
        EXPECT_EQ(read, p.image) << p.file;
    }
    std::filesystem::remove_all(dir);
}

TEST(WeaponSpritePainter, WithoutArgumentsWritesIntoTheWorkingFolder) {
    const auto dir = temp_dir("cwd");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const char* bare[] = {"tarvik_weapon_sprites"};
    // The result is kept and checked after the working folder is restored, since that folder
    // belongs to the whole process and must not be the one being removed.
    const bool written = W::write_pictures(W::output_folder(CommandLine(1, bare)));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(written);
    EXPECT_TRUE(std::filesystem::exists(dir / "disc_blade.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "spread_shot.png"));
    std::filesystem::remove_all(dir);
}

TEST(WeaponSpritePainter, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
    const auto dir = temp_dir("blocked");
    // A regular file stands where the folder should be, so nothing can be created beneath it,
    // whatever rights the user running the test has.
    const auto blocker = dir / "not_a_folder";
    { std::ofstream(blocker) << "x"; }
    LogCapture log;
    EXPECT_FALSE(W::write_pictures(blocker.string()));
    EXPECT_TRUE(log.contains("WeaponSpritePainter: spread_shot.png was not written"));
    // This is the last picture in the list and the one above the first, so one failed write must
    // not end the loop over the rest.
    EXPECT_TRUE(log.contains("WeaponSpritePainter: disc_icon.png was not written"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
