/*
 * Paints one square grey tile in two passes, first noise with speckle for every pixel and then a
 * few darker scuffs over it, and adds it as a single plain frame.
 */
#include "tools/sprites/drawers/decor_grain_drawer.h"

#include <algorithm>

#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "tools/sprites/scenery_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

void DecorGrainDrawer::draw(SpriteSheetBuilder& sheet) const {
    Image grain(SIZE, SIZE);
    // Seeding from the name gives the same grain on each run.
    SceneryPainter p(grain, fnv1a_64(name()));
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Broad blotches between 0.84 and 1, then a pixel speckle on top.
            float v = 0.84f + 0.16f * p.noise2(fx, fy, 8.0f);
            if (p.random() < 0.08f) v -= 0.08f;
            p.set(x, y, Color{v, v, v, 1.0f});
        }
    }
    for (int i = 0; i < 5; ++i) {  // short scuffs
        const int x = static_cast<int>(p.random(0.0f, static_cast<float>(SIZE)));
        const int y = static_cast<int>(p.random(0.0f, static_cast<float>(SIZE)));
        for (int k = 0; k < 4; ++k) {
            const Color c = p.get(x + k, y + k / 2);
            // The scuff darkens what is already there, so 0.90 becomes about 0.79, and k / 2 drops
            // it one row after two pixels.
            p.set(x + k, y + k / 2, Color{c.r * 0.88f, c.g * 0.88f, c.b * 0.88f, 1.0f});
        }
    }
    sheet.set_cell_size(SIZE, SIZE);
    sheet.add_frame(grain);
}

}  // namespace tarvik
