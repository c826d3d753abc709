/*
 * Paints a level's tiles and joins them into one 112 x 16 strip that enters the sheet as a single
 * frame. draw() gets the level's paint functions from tiles_of(), runs each on a blank tile of its
 * own through a SceneryPainter, and copies the result into the strip at index times 16. The paint
 * functions share helpers for noise fills, bevels, pebbles and planks. Within a function later
 * calls paint over earlier ones, so their order is part of the picture.
 */
#include "tools/sprites/drawers/tile_strip_drawer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/scenery_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

using LP = LevelPalette;
using Ramp = LevelPalette::Ramp;
constexpr int T = TileStripDrawer::TILE;

/// A ramp entry picked by a value in [0, 1) between two indices.
Color pick(const Ramp& ramp, float v, int lo, int hi) {
    // The range splits into hi - lo + 1 equal parts: with lo 1 and hi 3, v = 0.5 gives 1.5, cut to
    // 1, so index 2. The clamp holds v = 1.0, which would give 3, on the last index.
    const int i =
        lo + std::clamp(static_cast<int>(v * static_cast<float>(hi - lo + 1)), 0, hi - lo);
    return ramp[static_cast<size_t>(i)];
}

/// Noisy fill of a region from a ramp's range.
void speckle(SceneryPainter& t, int x0, int y0, int w, int h, const Ramp& ramp, int lo, int hi,
             float cell) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            t.set(x, y,
                  pick(ramp, t.noise2(static_cast<float>(x), static_cast<float>(y), cell), lo, hi));
        }
    }
}

/// A block with light top and left faces and dark bottom and right ones, framed by `rim`.
void bevel(SceneryPainter& t, int x0, int y0, int w, int h, const Ramp& ramp, Color rim) {
    t.rect(x0, y0, w, h, ramp[2]);
    t.rect(x0, y0, w, 1, ramp[4]);
    t.rect(x0, y0, 1, h, ramp[3]);
    t.rect(x0, y0 + h - 1, w, 1, ramp[1]);
    t.rect(x0 + w - 1, y0, 1, h, ramp[1]);
    // The rim replaces the dark bottom row and right column only, so blocks set side by side are
    // parted by one line, not two. A rim with zero alpha leaves both in ramp[1].
    if (rim.a > 0.0f) {
        t.rect(x0, y0 + h - 1, w, 1, rim);
        t.rect(x0 + w - 1, y0, 1, h, rim);
    }
}

/// A pebble: a light top pixel pair over a dark underside.
void pebble(SceneryPainter& t, int x, int y, Color light, Color dark) {
    t.rect(x, y, 2, 1, light);
    t.rect(x, y + 1, 2, 1, dark);
}

/// A thin plank of `h` rows along the top edge, with board seams every `board` pixels.
void plank(SceneryPainter& t, const Ramp& wood, int h, int board) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < T; ++x) {
            // Stretching y by three makes the noise change faster down than across, so the grain
            // runs along the board.
            const float grain = t.noise(static_cast<float>(x), static_cast<float>(y) * 3.0f, 4.0f);
            t.set(x, y, grain < 0.35f ? wood[2] : wood[3]);
        }
    }
    t.rect(0, 0, T, 1, wood[4]);
    t.rect(0, h - 1, T, 1, wood[1]);
    // A seam takes each board's last column: a width of 8 gives columns 7 and 15, a width of 16
    // only 15.
    for (int x = board - 1; x < T; x += board) t.rect(x, 0, 1, h, wood[0]);
    // The shadow goes in row h, below the wood, so a plank of 5 rows takes up 6.
    t.rect(0, h, T, 1, LP::INK.with_alpha(0.55f));
}

// ---- the jungle swamp ---------------------------------------------------------------------

void jungle_soil(SceneryPainter& t, int top) {
    speckle(t, 0, top, T, T - top, LP::MUD, 0, 1, 6.0f);
    for (int i = 0; i < 4; ++i) {
        const int x = static_cast<int>(t.random(0.0f, 14.0f));
        // The upper bounds leave room for the pebble's two columns and rows: even x = 14 ends on
        // column 15 and, with top 0, even y = 14 ends on row 15.
        const int y = top + 2 + static_cast<int>(t.random(0.0f, static_cast<float>(T - top - 4)));
        pebble(t, x, y, LP::MOSSY_STONE[3], LP::MUD[0]);
    }
}

void jungle_grass_top(SceneryPainter& t) {
    jungle_soil(t, 0);
    for (int x = 0; x < T; ++x) {
        // Noise of 0.5 gives 3 + 1 = 4: grass in rows 0 to 3 and a dark fringe pixel in row 4,
        // over the soil laid down first.
        const int depth = 3 + static_cast<int>(t.noise(static_cast<float>(x), 0.0f, 3.0f) * 3.0f);
        for (int y = 0; y < depth; ++y)
            t.set(x, y, y == 0 ? LP::SWAMP_GREEN[3] : LP::SWAMP_GREEN[2]);
        t.set(x, depth, LP::SWAMP_GREEN[1]);
        if (x % 3 == 1) t.set(x, 0, LP::SWAMP_GREEN[4]);
    }
}

void jungle_lashed_plank(SceneryPainter& t) {
    plank(t, LP::JUNGLE_WOOD, 5, 8);
    for (int x : {3, 11}) {  // rope lashings around the boards
        // Six rows, not five, so that the rope also crosses the shadow line under the plank.
        t.rect(x, 0, 2, 6, LP::THATCH);
        t.rect(x, 1, 2, 1, LP::JUNGLE_WOOD[2]);
        t.rect(x, 3, 2, 1, LP::JUNGLE_WOOD[2]);
    }
}

void mossy_block(SceneryPainter& t) {
    bevel(t, 0, 0, T, T, LP::MOSSY_STONE, LP::INK);
    speckle(t, 1, 1, T - 2, T - 3, LP::MOSSY_STONE, 2, 3, 4.0f);
    t.rect(1, 1, T - 2, 1, LP::MOSSY_STONE[4]);
    t.capsule({4.5f, 6.5f}, {8.5f, 10.5f}, 0.5f, LP::MOSSY_STONE[1]);  // a crack
    t.capsule({8.5f, 10.5f}, {8.5f, 13.5f}, 0.5f, LP::MOSSY_STONE[1]);
    for (int x = 0; x < T; ++x) {  // moss over the top, dripping down the face
        // Noise from 0 up to 1 gives drips of 1 to 4 rows. The moss comes last and runs over the
        // rim's top pixels in column 15, so it joins the moss of the next tile.
        const int drip = 1 + static_cast<int>(t.noise(static_cast<float>(x), 2.0f, 3.0f) * 4.0f);
        for (int y = 0; y < drip; ++y)
            t.set(x, y, y == 0 ? LP::SWAMP_GREEN[3] : LP::SWAMP_GREEN[2]);
    }
}

void stone_ledge(SceneryPainter& t) {
    for (int x = 0; x < T; ++x) {
        // Noise of 0.5 gives 6 + 1 = 7: stone in rows 0 to 6, the last of them dark, and the
        // shadow pixel in row 7.
        const int under = 6 + static_cast<int>(t.noise(static_cast<float>(x), 0.0f, 4.0f) * 3.0f);
        for (int y = 0; y < under; ++y) {
            t.set(x, y,
                  pick(LP::MOSSY_STONE, t.noise(static_cast<float>(x), y * 2.0f, 3.0f), 2, 3));
        }
        t.set(x, under - 1, LP::MOSSY_STONE[1]);
        t.set(x, under, LP::INK.with_alpha(0.6f));
        t.set(x, 0, LP::SWAMP_GREEN[3]);
        t.set(x, 1, x % 2 == 0 ? LP::SWAMP_GREEN[2] : LP::MOSSY_STONE[4]);
    }
    for (int x : {2, 9, 13}) {  // moss strands hanging under the ledge
        // Column 2 gets 5 pixels, columns 9 and 13 get 4, each plus a lighter tip. Starting at row
        // 7 leaves no gap even where the ledge is thinnest and its shadow lies in row 6.
        const int length = 3 + x % 4;
        t.rect(x, 7, 1, length, LP::SWAMP_GREEN[1]);
        t.set(x, 7 + length, LP::SWAMP_GREEN[2]);
    }
}

void log_piles(SceneryPainter& t) {
    for (int x0 : {0, 8}) {  // two lashed logs, side by side, running down the column
        t.rect(x0, 0, 8, T, LP::JUNGLE_WOOD[2]);
        t.rect(x0 + 1, 0, 2, T, LP::JUNGLE_WOOD[3]);
        t.rect(x0 + 2, 0, 1, T, LP::JUNGLE_WOOD[4]);
        t.rect(x0 + 6, 0, 1, T, LP::JUNGLE_WOOD[1]);
        t.rect(x0 + 7, 0, 1, T, LP::INK);
        for (int y = 0; y < T; ++y) {  // bark knots
            if (t.noise(static_cast<float>(x0 + 4), static_cast<float>(y), 2.0f) > 0.8f) {
                t.set(x0 + 4, y, LP::JUNGLE_WOOD[0]);
            }
        }
    }
    t.rect(0, 6, T, 2, LP::THATCH);  // the rope that binds them
    t.rect(0, 7, T, 1, LP::JUNGLE_WOOD[1]);
    t.blend_rect(0, 12, T, 1, LP::SWAMP_GREEN[1].with_alpha(0.7f));  // slime line
}

// The cracks between the cliff's strata meet the tile's sides at the rows where the level-1
// ground atlas's deep rock has them, so the cliff face runs on into the plateau's body.
constexpr int CLIFF_SEAMS[] = {4, 11};

// Both crack lines are worked out first, because strata, ledges and moss are placed from them.
// With seams at 4 and 11 and a drift of at most 2, the cracks stay in rows 2 to 6 and 9 to 13. The
// ledge under the upper one (row 7 at most) and the shadow over the lower one (row 8 at least)
// therefore cannot overlap.
void cliff_face(SceneryPainter& t) {
    const auto& rock = LP::CLIFF_ROCK;
    constexpr int CRACK = 0, SHADOW = 1, LEDGE = 5, GLINT = 6;
    constexpr int BAND_TONE[] = {3, 2};
    int crack[2][T];
    for (int k = 0; k < 2; ++k) {  // each crack wanders and comes back to its seam at the sides
        int offset = 0;
        for (int x = 0; x < T; ++x) {
            // room is 0 at columns 0 and 15, 1 at columns 1 and 14, and 2 between, which forces
            // the walk back to its seam at either side. The floor below turns the random value
            // into a step of -1, 0 or 1.
            const int room = std::min({x, T - 1 - x, 2});
            const int step = static_cast<int>(std::floor(t.random(-1.0f, 2.0f)));
            offset = std::clamp(offset + step, -room, room);
            crack[k][x] = CLIFF_SEAMS[k] + offset;
        }
    }
    for (int y = 0; y < T; ++y) {  // two strata, streaked along their grain
        for (int x = 0; x < T; ++x) {
            // Rows above the upper crack and below the lower one share band 0, so that stratum
            // runs on into the tile below.
            const int band = y > crack[0][x] && y < crack[1][x] ? 1 : 0;
            const float grain = t.noise(static_cast<float>(x) * 0.35f, static_cast<float>(y), 2.0f);
            const int shift = grain < 0.2f ? -1 : grain > 0.8f ? 1 : 0;
            // Tones 3 and 2 shifted by one stay within 1 to 4, short of the crack, ledge and glint
            // entries.
            t.set(x, y, rock[static_cast<size_t>(BAND_TONE[band] + shift)]);
        }
    }
    for (const auto& row : crack) {  // lit ledges over shaded undersides
        for (int x = 0; x < T; ++x) {
            t.set(x, row[x], rock[t.random() < 0.6f ? CRACK : SHADOW]);
            t.set(x, row[x] + 1, rock[t.random() < 0.15f ? GLINT : LEDGE]);
            if (t.random() < 0.5f) t.set(x, row[x] - 1, rock[SHADOW]);
        }
    }
    // Each entry holds a start column, a start row and a sideways step: {9, 6, -1} darkens (9, 6),
    // (8, 7) and (7, 8). The second starts in row 13 and so ends on 15, the tile's last row.
    for (const auto& [x0, y0, slant] : {std::array{9, 6, -1}, std::array{4, 13, 1}}) {
        for (int i = 0; i < 3; ++i) {  // slanting crevices, lit on their right lip
            t.set(x0 + slant * i, y0 + i, rock[CRACK]);
            t.set(x0 + slant * i + 1, y0 + i, rock[LEDGE]);
        }
    }
    t.rect(2, crack[1][2] + 1, 3, 1, LP::SWAMP_GREEN[2]);  // moss on a ledge, dripping
    t.set(3, crack[1][3] + 2, LP::SWAMP_GREEN[1]);
}

// ---- the ruined town ----------------------------------------------------------------------

void ruins_soil(SceneryPainter& t, int top) {
    speckle(t, 0, top, T, T - top, LP::OCHRE, 0, 1, 5.0f);
    for (int i = 0; i < 4; ++i) {  // brick and stone crumbs
        const int x = static_cast<int>(t.random(0.0f, 14.0f));
        const int y = top + 2 + static_cast<int>(t.random(0.0f, static_cast<float>(T - top - 4)));
        pebble(t, x, y, i % 2 ? LP::BRICK[4] : LP::RUIN_GREY[3], LP::OCHRE[0]);
    }
}

void paving(SceneryPainter& t) {
    ruins_soil(t, 0);
    // Slabs of 9 and 7 columns fill the tile's 16. Their mortar rims at columns 8 and 15 are the
    // joints, and the soil shows from row 4 down.
    bevel(t, 0, 0, 9, 4, LP::RUIN_GREY, LP::MORTAR);
    bevel(t, 9, 0, 7, 4, LP::RUIN_GREY, LP::MORTAR);
    t.set(4, 1, LP::RUIN_GREY[1]);
    t.set(5, 2, LP::RUIN_GREY[1]);
    t.rect(13, 3, 3, 1, LP::OCHRE[1]);  // a chipped corner
}

void board(SceneryPainter& t) {
    const Ramp weathered = {LP::hex(0x231c14), LP::hex(0x4a3e2e), LP::hex(0x6c5c44),
                            LP::hex(0x8c7a5a), LP::hex(0xb0a07c)};
    plank(t, weathered, 5, 16);
    t.set(2, 2, LP::STEEL[3]);  // nails
    t.set(13, 2, LP::STEEL[3]);
}

void brick(SceneryPainter& t) {
    // The mortar shows wherever no brick lands: each brick fills 7 x 3 pixels of an 8 x 4 space.
    t.rect(0, 0, T, T, LP::MORTAR);
    for (int course = 0; course < 4; ++course) {
        const int shift = course % 2 ? 4 : 0;
        for (int k = -1; k < 2; ++k) {
            // In odd courses the bricks at x = -4 and x = 12 show columns 0 to 2 and 12 to 15,
            // together the seven columns of one brick cut by the tile's edge.
            const int x = shift + 8 * k;
            const float tone =
                t.noise(static_cast<float>(x + 4), static_cast<float>(course * 4), 6.0f);
            const Color face = pick(LP::BRICK, tone, 1, 3);
            t.rect(x, course * 4, 7, 3, face);
            t.rect(x, course * 4, 7, 1, face.lerp(LP::BRICK[4], 0.5f));
        }
    }
}

void concrete_floor(SceneryPainter& t) {
    speckle(t, 0, 0, T, 5, LP::RUIN_GREY, 2, 3, 3.0f);
    t.rect(0, 0, T, 1, LP::RUIN_GREY[4]);
    t.rect(0, 4, T, 1, LP::RUIN_GREY[1]);
    t.rect(0, 5, T, 1, LP::INK.with_alpha(0.6f));
    t.rect(5, 6, 1, 3, LP::RUST[2]);  // bent reinforcing rods under the broken slab
    t.set(6, 9, LP::RUST[2]);
    t.rect(12, 6, 1, 2, LP::RUST[3]);
    t.set(3, 2, LP::RUIN_GREY[1]);
    t.set(10, 3, LP::RUIN_GREY[1]);
}

void concrete_block(SceneryPainter& t) {
    bevel(t, 0, 0, T, T, LP::RUIN_GREY, LP::INK);
    // This covers the whole inside of the bevel and leaves its outer edges. Later lines of T - 1
    // columns stop at column 14 to keep the ink rim unbroken.
    speckle(t, 1, 1, T - 2, T - 2, LP::RUIN_GREY, 2, 3, 4.0f);
    t.rect(0, 0, T - 1, 1, LP::RUIN_GREY[4]);
    t.capsule({10.5f, 1.5f}, {7.5f, 7.5f}, 0.5f, LP::RUIN_GREY[0]);
    t.capsule({7.5f, 7.5f}, {9.5f, 13.5f}, 0.5f, LP::RUIN_GREY[0]);
    t.rect(1, 12, 3, 3, LP::RUIN_GREY[1]);  // a chipped corner
    t.blend_rect(0, 8, T - 1, 1, LP::RUIN_GREY[1].with_alpha(0.5f));
}

void rusted_plate(SceneryPainter& t) {
    bevel(t, 0, 0, T, T, LP::RUST, LP::INK);
    speckle(t, 1, 1, T - 2, T - 2, LP::RUST, 1, 3, 3.0f);
    t.rect(0, 0, T - 1, 1, LP::RUST[4]);
    for (int x : {2, 12}) {
        for (int y : {2, 12}) {
            t.set(x, y, LP::RUST[4]);
            t.set(x + 1, y + 1, LP::RUST[0]);
        }
    }
    t.blend_rect(6, 4, 1, 8, LP::RUST[0].with_alpha(0.6f));  // streaks of rust run down
    t.blend_rect(9, 6, 1, 7, LP::RUST[0].with_alpha(0.5f));
}

// ---- the military base --------------------------------------------------------------------

const Ramp BASE_EARTH = {LP::hex(0x1b1813), LP::hex(0x26221a), LP::hex(0x332d22), LP::hex(0x464030),
                         LP::hex(0x5e5842)};

void gravel(SceneryPainter& t, int top) {
    speckle(t, 0, top, T, T - top, BASE_EARTH, 1, 2, 5.0f);
    for (int i = 0; i < 4; ++i) {
        const int x = static_cast<int>(t.random(0.0f, 14.0f));
        const int y = top + 1 + static_cast<int>(t.random(0.0f, static_cast<float>(T - top - 3)));
        pebble(t, x, y, LP::CONCRETE[3], BASE_EARTH[0]);
    }
}

void kerb(SceneryPainter& t) {
    gravel(t, 0);
    speckle(t, 0, 0, T, 4, LP::CONCRETE, 3, 4, 3.0f);
    t.rect(0, 0, T, 1, LP::CONCRETE[5 - 1]);
    t.rect(0, 3, T, 1, LP::CONCRETE[1]);
    // The joint comes last so that it cuts through the kerb's light top and dark bottom rows.
    t.rect(T - 1, 0, 1, 4, LP::CONCRETE[0]);
}

void catwalk(SceneryPainter& t) {
    t.rect(0, 0, T, 1, LP::STEEL[4]);
    t.rect(0, 1, T, 4, LP::STEEL[2]);
    for (int x = 1; x < T; x += 3) t.rect(x, 2, 2, 2, LP::STEEL[0]);  // the grating's holes
    t.rect(0, 4, T, 1, LP::HAZARD_YELLOW);
    for (int x = 0; x < T; x += 4) t.rect(x, 4, 2, 1, LP::HAZARD_BLACK);
    t.rect(0, 5, T, 1, LP::INK.with_alpha(0.6f));
    // Painted after the shadow line, so the bracket passes through it and hangs from the walkway
    // without a break.
    t.rect(7, 5, 2, 4, LP::STEEL[1]);  // a hanger bracket under each tile
    t.rect(6, 8, 4, 1, LP::STEEL[1]);
}

void concrete_wall(SceneryPainter& t) {
    t.rect(0, 0, T, T, LP::CONCRETE[0]);
    for (int course = 0; course < 2; ++course) {
        const int shift = course % 2 ? 8 : 0;
        for (int k = -1; k < 1; ++k) {
            // Course 0 has its block in columns 0 to 14 and a joint at 15; course 1 starts blocks
            // at -8 and 8, with the joint at 7. The dark fill shows through there and in rows 7
            // and 15.
            const int x = shift + 16 * k;
            for (int y = 0; y < 7; ++y) {
                for (int i = 0; i < 15; ++i) {
                    const float v = t.noise(static_cast<float>(x + i),
                                            static_cast<float>(course * 8 + y), 3.0f);
                    t.set(x + i, course * 8 + y, pick(LP::CONCRETE, v, 2, 3));
                }
            }
            t.rect(x, course * 8, 15, 1, LP::CONCRETE[4]);
        }
    }
}

void tread_plate(SceneryPainter& t) {
    t.rect(0, 0, T, 5, LP::STEEL[2]);
    t.rect(0, 0, T, 1, LP::STEEL[4]);
    for (int x = 0; x < T; x += 4) {  // the raised diamonds of the tread
        t.set(x + 1, 2, LP::STEEL[3]);
        t.set(x + 3, 3, LP::STEEL[3]);
    }
    t.rect(0, 4, T, 1, LP::STEEL[1]);
    t.rect(0, 5, T, 1, LP::INK.with_alpha(0.6f));
}

void hazard_block(SceneryPainter& t) {
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {  // stripes at 45 degrees, 4 px wide, period 8 across tiles
            // A sum of 3 gives 0, yellow; 4 gives 1, black. Moving 16 pixels adds 4 to the
            // quotient, which keeps its parity, so the stripes meet across tiles.
            t.set(x, y, ((x + y) / 4) % 2 ? LP::HAZARD_BLACK : LP::HAZARD_YELLOW);
        }
    }
    t.rect(0, 0, T, 2, LP::STEEL[3]);
    t.rect(0, 0, T, 1, LP::STEEL[4]);
    t.rect(0, T - 2, T, 2, LP::STEEL[1]);
    t.rect(0, 0, 1, T, LP::STEEL[3]);
    t.rect(T - 1, 0, 1, T, LP::INK);
    t.rect(0, T - 1, T, 1, LP::INK);
}

void sandbags(SceneryPainter& t) {
    const Color bag = LP::SANDBAG;
    const Color shade = bag.lerp(LP::OLIVE[1], 0.5f);
    const Color light = bag.lerp(LP::hex(0xffffff), 0.25f);
    t.rect(0, 0, T, T, LP::OLIVE[0]);
    for (int row = 0; row < 2; ++row) {  // two courses of bags, the upper one half a bag over
        const int y = 8 * row;
        for (int k = -1; k < 2; ++k) {
            // Upper bags start at -4, 4 and 12, lower ones at -8, 0 and 8. Those at -4 and 12 are
            // two halves of one bag across the tile's edge. Row y + 7 stays dark as the gap
            // between courses.
            const int x = k * 8 + (row == 0 ? 4 : 0);
            t.rect(x + 1, y, 6, 7, bag);  // a pillow: rounded ends, lit on top, dark below
            t.rect(x, y + 1, 8, 5, bag);
            t.rect(x + 1, y, 6, 1, light);
            t.rect(x + 1, y + 5, 6, 1, shade);
            t.rect(x + 2, y + 6, 4, 1, shade);
            t.set(x + 6, y + 2, shade);  // the tied corner
            t.set(x + 7, y + 3, shade);
        }
    }
}

using TilePaint = std::function<void(SceneryPainter&)>;

// List order is the strip's order from left to right, so moving an entry changes which tile a map
// character shows. The list must not outgrow TILES, which sets the strip's width. A value outside
// the enum gives an empty list and a strip with nothing painted. The lambdas fix the soils' top at
// 0 to fit TilePaint.
std::vector<TilePaint> tiles_of(TileStripDrawer::Level level) {
    switch (level) {
        case TileStripDrawer::Level::JUNGLE:
            return {jungle_grass_top,    [](SceneryPainter& t) { jungle_soil(t, 0); },
                    jungle_lashed_plank, mossy_block,
                    stone_ledge,         log_piles,
                    cliff_face};
        case TileStripDrawer::Level::RUINS:
            return {paving,         [](SceneryPainter& t) { ruins_soil(t, 0); },
                    board,          brick,
                    concrete_floor, concrete_block,
                    rusted_plate};
        case TileStripDrawer::Level::MILITARY:
            return {kerb,        [](SceneryPainter& t) { gravel(t, 0); },
                    catwalk,     concrete_wall,
                    tread_plate, hazard_block,
                    sandbags};
    }
    return {};
}

}  // namespace

std::string TileStripDrawer::name() const {
    switch (_level) {
        case Level::JUNGLE:
            return "level1/jungle_tiles";
        case Level::RUINS:
            return "tilesets/ruins_tiles";
        case Level::MILITARY:
            return "tilesets/military_tiles";
    }
    return "";
}

std::string TileStripDrawer::folder() const {
    // The jungle's strip lives beside its level scene; the paved levels share assets/tilesets.
    return _level == Level::JUNGLE ? "levels" : "assets";
}

void TileStripDrawer::draw(SpriteSheetBuilder& sheet) const {
    const std::vector<TilePaint> tiles = tiles_of(_level);
    Image strip(T * TILES, T);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // An image per tile keeps shapes that run past an edge, such as the brick at x = 12, out
        // of the neighbouring tile.
        Image tile(T, T);
        // The hashed text, such as "level1/jungle_tiles/0", depends only on name and index, so the
        // number repeats from run to run; renaming a strip or reordering its tiles changes it.
        SceneryPainter painter(tile, fnv1a_64(name() + "/" + std::to_string(i)));
        tiles[i](painter);
        strip.blit_rect(tile, {0, 0, T, T}, static_cast<int>(i) * T, 0);
    }
    sheet.set_cell_size(T * TILES, T);
    sheet.add_frame(strip);
}

}  // namespace tarvik
