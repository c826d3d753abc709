// The levels' scenery as the level builders and the backdrop use it: tile strips whose solid
// tiles are solid all over and whose one-way tiles are thin boards, backdrop bands that fill
// the view below them (or leave the sky open) and repeat within the repeat the builders allow,
// and a decor grain light enough to keep the colours it is tinted with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "tools/sprites/sprite_drawer_list.h"
#include "tools/sprites/sprite_tool.h"

namespace tarvik {
namespace {

Image picture(const std::string& path) {
    static const SpriteFiles files = [] {
        SpriteFiles drawn;
        EXPECT_TRUE(SpriteTool::render(all_sprite_drawers(), drawn));
        return drawn;
    }();
    Image image;
    const auto it = files.find(path + ".png");
    if (it == files.end()) {
        ADD_FAILURE() << path << " is not drawn";
        return image;
    }
    EXPECT_TRUE(image.load_png_from_memory(it->second)) << path;
    return image;
}

bool opaque(const Image& image, int x, int y) {
    return image.get_pixel(x, y).a > 0.99f;
}

TEST(LevelArt, SolidTilesAreSolidAndOneWayTilesAreThinBoards) {
    constexpr int TILE = 16;
    for (const char* strip : {"levels/level1/jungle_tiles", "assets/tilesets/ruins_tiles",
                              "assets/tilesets/military_tiles"}) {
        SCOPED_TRACE(strip);
        const Image image = picture(strip);
        ASSERT_EQ(image.width(), 7 * TILE);
        ASSERT_EQ(image.height(), TILE);
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(column);
            const bool one_way = column == 2 || column == 4;
            int holes = 0, top = 0, bottom = 0;
            for (int y = 0; y < TILE; ++y) {
                for (int x = column * TILE; x < (column + 1) * TILE; ++x) {
                    holes += !opaque(image, x, y);
                    if (y < 4) top += opaque(image, x, y);
                    if (y >= TILE - 3) bottom += image.get_pixel(x, y).a > 0.0f;
                }
            }
            if (one_way) {
                // The four rows a body stands on show whole; the rows below are open.
                EXPECT_EQ(top, 4 * TILE);
                EXPECT_EQ(bottom, 0);
            } else {
                EXPECT_EQ(holes, 0);
            }
        }
    }
}

TEST(LevelArt, BandsFillBelowThemselvesButTheSkiesStayOpen) {
    struct Case {
        const char* band;
        bool fills;
    };
    const Case cases[] = {
        {"backgrounds/jungle_tile_scene_velloc/level1_sky", false},
        {"backgrounds/jungle_tile_scene_velloc/level1_far", true},
        {"backgrounds/swamp_pier_sorrin/level1_pier", true},
        {"backgrounds/war_backgrounds_plexmoor/level2_sky", false},
        {"backgrounds/war_backgrounds_plexmoor/level2_far", true},
        {"backgrounds/war_backgrounds_plexmoor/level2_mid", true},
        {"backgrounds/war_backgrounds_plexmoor/level2_near", true},
        {"backgrounds/legacy_tesvarin/level3_far", true},
        {"backgrounds/legacy_tesvarin/level3_mid", true},
        {"backgrounds/legacy_tesvarin/level3_near", true},
        {"backgrounds/war_backgrounds_plexmoor/level3_wall", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        const Image image = picture(std::string("assets/") + c.band);
        ASSERT_FALSE(image.is_empty());
        // Three copies (a band of 480 or more) cover the view and its scroll.
        EXPECT_GE(image.width(), 480);
        const int y = image.height() - 1;
        int solid = 0;
        for (int x = 0; x < image.width(); ++x) solid += image.get_pixel(x, y).a > 0.5f;
        if (c.fills) {
            // The builder extends a band downward in its bottom row's colour only when that
            // row is (nearly) opaque; a gap there would show the sky under the ground.
            EXPECT_EQ(image.height(), 270);
            EXPECT_EQ(solid, image.width());
        } else {
            // A sky band's fill would paint over the gradient sky behind it.
            EXPECT_LT(solid, image.width() * 9 / 10);
        }
    }
}

TEST(LevelArt, DecorGrainKeepsTheColoursItIsTintedWith) {
    const Image grain = picture("assets/tilesets/war_tileset_quillane/decor_grain");
    ASSERT_FALSE(grain.is_empty());
    float darkest = 1.0f;
    for (int y = 0; y < grain.height(); ++y) {
        for (int x = 0; x < grain.width(); ++x) {
            const Color c = grain.get_pixel(x, y);
            EXPECT_GT(c.a, 0.99f);
            darkest = std::min({darkest, c.r, c.g, c.b});
        }
    }
    EXPECT_GT(darkest, 0.65f);
}

}  // namespace
}  // namespace tarvik
