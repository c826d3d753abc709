#include "tools/sprites/drawers/hut_decor_drawer.h"

#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/scenery_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

// Decor stands behind the gameplay layer: a touch darker than the tiles, so planks in front read.
void wall(SceneryPainter& p) {
    const auto& wood = LP::JUNGLE_WOOD;
    for (int x = 0; x < p.width(); ++x) {  // upright bamboo canes, 4 px each
        const int k = x % 4;
        const Color cane = k == 0 ? wood[1] : k == 1 ? wood[3] : wood[2];
        p.rect(x, 0, 1, p.height(), cane);
    }
    for (int y = 0; y < p.height(); y += 8) {  // nodes on the canes, staggered
        for (int x = 0; x < p.width(); x += 4) {
            p.set(x + 1, y + (x / 4 % 2) * 4, wood[4]);
            p.set(x + 2, y + (x / 4 % 2) * 4, wood[1]);
        }
    }
    p.rect(0, 5, p.width(), 2, LP::THATCH.lerp(wood[1], 0.3f));  // lashing rails
    p.rect(0, 24, p.width(), 2, LP::THATCH.lerp(wood[1], 0.3f));
    p.rect(0, 7, p.width(), 1, wood[0]);
    p.rect(0, 26, p.width(), 1, wood[0]);
    p.rect(10, 11, 10, 9, wood[0]);  // a small window with a dark inside
    p.rect(10, 11, 10, 1, wood[4]);
    p.rect(14, 11, 2, 9, wood[2]);
}

void thatch(SceneryPainter& p) {
    const Color straw = LP::THATCH;
    const Color dark = LP::THATCH.lerp(LP::MUD[1], 0.55f);
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        const int length = 7 + static_cast<int>(3.0f * p.noise(fx, 0.0f, 3.0f));
        for (int y = 0; y < length; ++y) {
            const float v = p.noise(fx, static_cast<float>(y) * 0.3f, 2.0f);
            p.set(x, y, v < 0.35f ? dark : v < 0.8f ? straw : straw.lerp(LP::hex(0xffffff), 0.25f));
        }
        p.set(x, length - 1, dark);
    }
    p.rect(0, 0, p.width(), 1, straw.lerp(LP::hex(0xffffff), 0.3f));
    p.rect(0, 3, p.width(), 1, dark);  // the binding row
}

void stilt(SceneryPainter& p) {
    const auto& wood = LP::JUNGLE_WOOD;
    p.rect(0, 0, 6, p.height(), wood[2]);
    p.rect(0, 0, 1, p.height(), wood[1]);
    p.rect(1, 0, 1, p.height(), wood[3]);
    p.rect(4, 0, 1, p.height(), wood[1]);
    p.rect(5, 0, 1, p.height(), LP::INK);
    p.rect(0, 10, 6, 1, wood[0]);  // a ring of the pole
    p.rect(0, 11, 6, 1, wood[3]);
    p.set(3, 4, wood[1]);
}

}  // namespace

std::string HutDecorDrawer::name() const {
    switch (_part) {
        case Part::WALL:
            return "tilesets/war_tileset_quillane/decor_hut_wall";
        case Part::THATCH:
            return "tilesets/jungle_tile_scene_velloc/decor_thatch";
        case Part::STILT:
            return "tilesets/jungle_tile_scene_velloc/decor_stilt";
    }
    return "";
}

void HutDecorDrawer::draw(SpriteSheetBuilder& sheet) const {
    // The wall fills a hut's 32-px storey; the thatch's rows show whole in its 10-px overhang.
    const int w = _part == Part::STILT ? 6 : 32;
    const int h = _part == Part::WALL ? 32 : _part == Part::THATCH ? 10 : 16;
    Image picture(w, h);
    SceneryPainter painter(picture, fnv1a_64(name()));
    switch (_part) {
        case Part::WALL:
            wall(painter);
            break;
        case Part::THATCH:
            thatch(painter);
            break;
        case Part::STILT:
            stilt(painter);
            break;
    }
    sheet.set_cell_size(w, h);
    sheet.add_frame(picture);
}

}  // namespace tarvik
