#include "tools/sprites/drawers/vine_decor_drawer.h"

#include <string_view>

#include "engine/render/image.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

// Letters: s and S the stem's lit and shaded side, l m d a leaf's light top, body and
// underside, h a glint. The stem wanders a column left and right between leaves, which alternate
// sides and differ in size, so the repeat does not read as a ladder.
constexpr std::string_view STEM[] = {
    "......sS......", "......sS......", "..lll.sS......", ".lmhmmmS......", "..ddd.sS......",
    "......sS......", ".....sS.......", ".....sS.......", ".....sS.......", ".....sS.lll...",
    ".....sSmmmhml.", ".....sS.dddd..", ".....sS.......", "......sS......", "......sS......",
    "......sS......", "......sS......", "...ll.sS......", "..lmmmmS......", "...dd.sS......",
    ".......sS.....", ".......sS.....", ".......sS.....", ".......sS.....", ".......sS.ll..",
    ".......sSmhml.", ".......sS.dd..", ".......sS.....", "......sS......", "......sS......",
    "......sS......", "......sS......",
};

// The stem thins to one pixel below its last leaves and curls into a tendril.
constexpr std::string_view TIP[] = {
    "......sS......", "......sS......", "......sS.ll...", "......sSmmhml.", "......sS.ddd..",
    "......sS......", ".....sS.......", "..ll.sS.......", ".lmhmmS.......", "..dd.sS.......",
    ".....s........", ".....s.lll....", ".....smmmhml..", "....lss.dddd..", "...lmmS.......",
    "...dmS........", "....S.........", "...S..........", "...S.S........", "....S.........",
};

Color colour_of(char letter) {
    const Color stem = LP::SWAMP_GREEN[1].lerp(LP::JUNGLE_WOOD[1], 0.4f);
    switch (letter) {
        case 's':
            return stem;
        case 'S':
            return LP::SWAMP_GREEN[0];
        case 'l':
            return LP::SWAMP_GREEN[3];
        case 'm':
            return LP::SWAMP_GREEN[2];
        case 'd':
            return LP::SWAMP_GREEN[1];
        case 'h':
            return LP::SWAMP_GREEN[4];
        default:
            return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

template <size_t N>
Image paint(const std::string_view (&rows)[N]) {
    Image picture(VineDecorDrawer::WIDTH, static_cast<int>(N));
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const Color c = colour_of(rows[y][x]);
            if (c.a > 0.0f) picture.set_pixel(static_cast<int>(x), static_cast<int>(y), c);
        }
    }
    return picture;
}

}  // namespace

std::string VineDecorDrawer::name() const {
    return _part == Part::STEM ? "tilesets/jungle_tile_scene_velloc/decor_vine"
                               : "tilesets/jungle_tile_scene_velloc/decor_vine_tip";
}

void VineDecorDrawer::draw(SpriteSheetBuilder& sheet) const {
    const Image picture = _part == Part::STEM ? paint(STEM) : paint(TIP);
    sheet.set_cell_size(picture.width(), picture.height());
    sheet.add_frame(picture);
}

}  // namespace tarvik
