/*
 * Builds the title picture in two layers: the block letters on one image, then their shadow and
 * the letters together on a second. The letters get their gradient, bright edges and outline in
 * that order, since each step works on the pixels the one before left. The shadow is taken from
 * the finished silhouette, and the image size becomes the sheet's cell size for the single frame.
 */
#include "tools/sprites/drawers/menu_logo_drawer.h"

#include <array>
#include <string_view>

#include "engine/render/image.h"
#include "tools/sprites/pixel_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

// The name's letters on a 5 x 7 grid; each cell becomes a CELL x CELL block.
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;
constexpr int CELL = 6;
constexpr int GAP = 1;  // cells between letters
// Free pixels on each side of the letters, where the outline finds room.
constexpr int MARGIN = 4;
constexpr int SHADOW = 3;

using Glyph = std::array<std::string_view, GLYPH_H>;
constexpr std::array<Glyph, 6> NAME = {{
    {"#####", "#####", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {".###.", "##.##", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".###.", "..#.."},  // V
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
}};

constexpr Color TOP{1.0f, 0.85f, 0.35f};
constexpr Color BOTTOM{0.85f, 0.33f, 0.1f};
constexpr Color OUTLINE{0.13f, 0.07f, 0.02f};
constexpr Color SHADOW_COLOR{0.13f, 0.07f, 0.02f, 0.7f};
constexpr Color SHINE{1.0f, 0.97f, 0.8f};

}  // namespace

void MenuLogoDrawer::draw(SpriteSheetBuilder& sheet) const {
    const int letters = static_cast<int>(NAME.size());
    const int text_w = (letters * GLYPH_W + (letters - 1) * GAP) * CELL;
    const int text_h = GLYPH_H * CELL;
    // SHADOW counts once because the shadow falls only right and down. Six letters make 35 cells,
    // so the width is 210 + 8 + 3 = 221 and the height 42 + 8 + 3 = 53.
    const int width = text_w + 2 * MARGIN + SHADOW;
    const int height = text_h + 2 * MARGIN + SHADOW;

    Image letters_only(width, height);
    PixelPainter paint(letters_only);
    for (int i = 0; i < letters; ++i) {
        const int left = MARGIN + i * (GLYPH_W + GAP) * CELL;
        for (int row = 0; row < GLYPH_H; ++row) {
            for (int col = 0; col < GLYPH_W; ++col) {
                if (NAME[static_cast<size_t>(i)][static_cast<size_t>(row)]
                        [static_cast<size_t>(col)] != '#')
                    continue;
                // The gradient runs down the whole height, banded per pixel row.
                for (int y = 0; y < CELL; ++y) {
                    const int py = MARGIN + row * CELL + y;
                    // Dividing by text_h - 1 makes the last row reach BOTTOM exactly: py runs from
                    // 4 to 45, and 41 / 41 is 1.
                    const float t =
                        static_cast<float>(py - MARGIN) / static_cast<float>(text_h - 1);
                    paint.rect(left + col * CELL, py, CELL, 1, TOP.lerp(BOTTOM, t));
                }
            }
        }
    }
    // A bright line along the top edge of every block row that has nothing above it.
    for (int y = MARGIN + 1; y < MARGIN + text_h; ++y) {
        for (int x = 0; x < width; ++x) {
            if (letters_only.get_pixel(x, y).a > 0.0f &&
                letters_only.get_pixel(x, y - 1).a == 0.0f) {
                letters_only.set_pixel(x, y, SHINE);
            }
        }
    }
    // Has to follow the bright line, which would otherwise land on the outline's top edge.
    paint.outline(OUTLINE);

    Image logo(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Reads one image and writes the other, so shadow pixels never cast a shadow
            // themselves.
            if (letters_only.get_pixel(x, y).a > 0.0f && x + SHADOW < width &&
                y + SHADOW < height) {
                logo.set_pixel(x + SHADOW, y + SHADOW, SHADOW_COLOR);
            }
        }
    }
    logo.blend_rect(letters_only, {0, 0, width, height}, 0, 0);
    sheet.set_cell_size(width, height);
    sheet.add_frame(logo);
}

}  // namespace tarvik
