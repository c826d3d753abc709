// The row recipes of the paved levels: slab-topped soil, debris-strewn body rows, the rubble and
// puddle details, and the masonry block of bricks or concrete in running bond.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/levels/ground_art.h"
#include "tools/levels/ground_layout.h"
#include "tools/levels/ground_pixels.h"

namespace tarvik {

using namespace ground_pixels;

namespace {

constexpr int T = GroundLayout::TILE_SIZE;
constexpr int COLS = GroundLayout::VARIANTS;
constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

// Both ends are possible results; pick relies on that when it passes size() - 1.
int draw(Rng& rng, int lo, int hi) {
    return static_cast<int>(rng.randi_range(lo, hi));
}

// One random number is used whatever p is, so changing a probability does not by itself shift the
// later draws.
bool chance(Rng& rng, double p) {
    return rng.randf() < p;
}

// The list must not be empty, so callers check it first. The result refers into the list and lives
// only as long as its images do.
const Image& pick(Rng& rng, std::span<const Image> list) {
    return list[static_cast<size_t>(draw(rng, 0, static_cast<int>(list.size()) - 1))];
}

// The depth of a broken slab's notch at `offset` px into a notch `width` px wide. The small
// bias keeps the exact halves (2 sin(pi/6) = 1) whole on every maths library.
int notch_depth(int offset, int width) {
    // The arc runs from 0 to just short of pi, so the notch is 2 px deep at its start and at most
    // 4 in the middle. A width of 6 gives depths 2, 3, 3, 4, 3, 3.
    const double arc = std::numbers::pi * offset / width;
    return 2 + static_cast<int>(std::floor(2.0 * std::sin(arc) + 1e-9));
}

}  // namespace

// Lays slabs left to right over the top rows until the tile is full, each a random cut from a
// random slab picture, then darkens the row beneath. The row number `lip` must lie inside the
// tile.
void GroundArt::draw_lip(Image& top, std::span<const Image> slabs, int lip, Color joint) {
    if (!require(slabs, "slabs")) return;
    bool first = true;
    for (int x = 0; x < T;) {
        // Past x = 9 the slab takes all the width that is left, which ends the loop. On a 16 px
        // tile, two slabs of 6 leave a last one of 4.
        const int w = x > 9 ? T - x : std::min(draw(_rng, 6, 12), T - x);
        const Image& slab = pick(_rng, slabs);
        // The start is limited so that the cut ends by column 14: a 6 px slab may start at 1 to 9.
        // Columns 0 and 15 of the slab picture are never read.
        const int sx = draw(_rng, 1, 15 - std::min(w, 14));
        const int drop = chance(_rng, 0.7) ? 0 : 1;
        for (int px = 0; px < w; ++px) {
            for (int py = 0; py < lip; ++py) {
                if (py + drop >= T) continue;
                const uint32_t p = slab.get_pixel_rgba32(std::clamp(sx + px, 1, 14), py);
                top.set_pixel_rgba32(x + px, py + drop, p);
            }
            // A slab that sits 1 px low would leave a line of earth above it, so that row is
            // cleared.
            if (drop > 0) top.set_pixel(x + px, 0, CLEAR);
        }
        // The joint overwrites the first column of each slab except the first, so the tile's left
        // edge gets no joint of its own.
        if (!first) {
            for (int py = 0; py < lip + drop; ++py) top.set_pixel(x, py, joint);
        }
        first = false;
        x += w;
    }
    for (int x = 0; x < T; ++x) {
        const Color c = top.get_pixel(x, lip);
        // Under a lowered slab this row is the slab's own last row, so that is darkened too. The
        // alpha test leaves clear pixels alone.
        if (c.a > 0.0f) top.set_pixel(x, lip, darken(c, 0.35));
    }
}

// Builds the top-row variants from the back forward: earth, debris, slabs, cracks, then the break.
// The order matters because draw_lip overwrites the top rows and darkens whatever already lies
// below them.
void GroundArt::paved_tops(const Paving& paving, bool broken) {
    if (!require(paving.debris, "debris pieces")) return;
    for (int i = 0; i < COLS; ++i) {
        Image tile = earth(_rng, paving.earth, 0.2, 2);
        scatter(_rng, tile, paving.debris, draw(_rng, 0, 1), paving.lip + 2, 15);
        draw_lip(tile, paving.slabs, paving.lip, paving.joint);
        // With no crack pictures the chance is not drawn at all, so an empty list shifts every
        // later random draw.
        if (!paving.cracks.empty() && chance(_rng, 0.6)) {
            stamp(tile, pick(_rng, paving.cracks), 0, 1, paving.lip - 2);
        }
        // Variants 0 to 4 stay whole even when broken slabs are asked for.
        if (broken && i >= 5) {
            // The notch spans at most columns 2 to 14 (7 + 8 - 1), so on a 16 px tile both side
            // edges stay intact.
            const int bx = draw(_rng, 2, 7);
            const int bw = draw(_rng, 5, 8);
            for (int px = bx; px < std::min(T, bx + bw); ++px) {
                // From the top, each column is cleared, given one pixel of earth[3], then filled
                // with earth[1] down to the lip. With a lip of 6 and a depth of 2, rows 0 and 1
                // are clear, row 2 is the edge and rows 3 to 5 are earth.
                const int depth = notch_depth(px - bx, bw);
                for (int y = 0; y < depth; ++y) tile.set_pixel(px, y, CLEAR);
                tile.set_pixel(px, depth, paving.earth[3]);
                for (int y = depth + 1; y < paving.lip; ++y) tile.set_pixel(px, y, paving.earth[1]);
            }
            const Image& piece = pick(_rng, paving.debris);
            // std::clamp needs its upper bound at or above the lower one; the inner max ensures
            // that for a piece larger than the tile, which then starts at 0.
            stamp(tile, piece, std::clamp(bx + 1, 0, std::max(0, T - piece.width())),
                  std::clamp(3, 0, std::max(0, T - piece.height())));
        }
        put(tile, i, GroundLayout::ROW_TOP);
    }
    blank_row(GroundLayout::ROW_TIPS);
}

// Fills three rows from one colour ramp, thinning the density with depth: 0.5 gives 0.5, 0.4 and
// 0.3. All draws share one generator, so reordering the rows changes the pictures.
void GroundArt::soils(std::span<const Color> earth_ramp, std::span<const Image> debris,
                      double density) {
    if (!require(debris, "debris pieces")) return;
    std::vector<Image> dimmed;
    for (const Image& piece : debris) dimmed.push_back(shade(piece, 0.72));
    for (int i = 0; i < COLS; ++i) {
        Image sub = earth(_rng, earth_ramp, density, 2);
        scatter(_rng, sub, debris, draw(_rng, 0, 2), 0, 15);
        put(sub, i, GroundLayout::ROW_SUB);
        Image fill = earth(_rng, earth_ramp, 0.8 * density, 1);
        scatter(_rng, fill, dimmed, draw(_rng, 0, 1), 0, 15);
        put(fill, i, GroundLayout::ROW_FILL);
        Image deep = earth(_rng, earth_ramp, 0.6 * density, 1);
        scatter(_rng, deep, dimmed, draw(_rng, 0, 1), 0, 15);
        // Debris in this row is shaded twice, by 0.72 as a piece and by 0.88 with the whole tile.
        put(shade(deep, 0.88), i, GroundLayout::ROW_DEEP);
    }
}

// Fills detail columns 0 to 7: two tufts, two rubble groups, two casing tiles and two puddles.
// Tufts and rubble are required, while bricks may be empty.
void GroundArt::debris_details(std::span<const Image> tuft_list, std::span<const Image> rubble,
                               std::span<const Image> bricks, const Puddle& puddle_colours) {
    if (!require(tuft_list, "grass tufts") || !require(rubble, "rubble pieces")) return;
    const size_t tufts_n = tuft_list.size();
    const size_t rubble_n = rubble.size();
    auto on_bottom = [](Image& tile, const Image& piece, int x) {
        stamp(tile, piece, x, T - piece.height());
    };
    Image tuft0 = blank(), tuft1 = blank(), pair = blank(), pile = blank();
    stamp_bottom(tuft0, tuft_list[0]);
    // The modulo lets short lists serve by repeating pieces. With four rubble pieces, index 5
    // wraps to 1, the same piece as the one before it.
    stamp_bottom(tuft1, tuft_list[1 % tufts_n]);
    on_bottom(pair, rubble[0], 2);
    on_bottom(pair, rubble[3 % rubble_n], 8);
    std::vector<const Image*> pieces = {&rubble[1 % rubble_n], &rubble[5 % rubble_n]};
    if (!bricks.empty()) pieces.push_back(&bricks[0]);
    int x = 1;
    for (const Image* piece : pieces) {
        if (x + piece->width() <= T) on_bottom(pile, *piece, x);
        // Neighbours overlap by one pixel: widths 5, 6 and 5 start at 1, 5 and 10. A piece that
        // would cross the right edge is skipped, but x still moves on.
        x += piece->width() - 1;
    }
    const Image fixed[] = {tuft0, tuft1, pair, pile};
    for (int i = 0; i < 4; ++i) put(fixed[i], i, GroundLayout::ROW_DETAIL);
    for (int column = 4; column <= 5; ++column) {
        Image tile = blank();
        const int count = column == 4 ? 3 : 4;
        for (int n = 0; n < count; ++n) {
            const int cx = draw(_rng, 1, 12);
            // The first two casings take 15 without a random draw; later ones take 15 or 14 at
            // even odds.
            const int cy = n < 2 || chance(_rng, 0.5) ? 15 : 14;
            casing(tile, cx, cy);
        }
        put(tile, column, GroundLayout::ROW_DETAIL);
    }
    const Puddle& p = puddle_colours;
    put(ground_pixels::puddle(p.deep, p.mid, p.light, 10), 6, GroundLayout::ROW_DETAIL);
    put(ground_pixels::puddle(p.deep, p.mid, p.light, 13), 7, GroundLayout::ROW_DETAIL);
}

// Paints every variant of the four ground rows as blocks on a mortar background. Block width and
// height must be positive, since one is a divisor and the other the loop step, and at least one
// tone is needed.
void GroundArt::masonry(const Image& grain, const Masonry& kind, std::span<const Image> coping) {
    const Color grey[] = {hex(0x000000), hex(0x808080), hex(0xffffff)};
    const Image grain_map = ramp(grain, grey);
    const int rows[] = {GroundLayout::ROW_TOP, GroundLayout::ROW_SUB, GroundLayout::ROW_FILL,
                        GroundLayout::ROW_DEEP};
    const int bw = kind.block_w;
    const int bh = kind.block_h;
    const int tones = static_cast<int>(kind.tones.size());
    for (const int row : rows) {
        for (int i = 0; i < COLS; ++i) {
            Image tile(T, T, kind.mortar);
            for (int y = 0; y < T; y += bh) {
                // Odd courses move by half a block. For 8 px blocks, k = -1 then starts at -4 and
                // fills the gap at the left edge.
                const int shift = (y / bh) % 2 == 1 ? bw / 2 : 0;
                for (int k = -1; k <= T / bw; ++k) {
                    const int x0 = shift + k * bw;
                    const Color tone = kind.tones[static_cast<size_t>(draw(_rng, 0, tones - 1))];
                    const bool hole = chance(_rng, kind.holes);
                    // Each block reads a 12 by 12 area of the grain from its own random start,
                    // wrapping at 12, so blocks of one tone still differ. The draws are made even
                    // for blocks wholly outside the tile.
                    const int ox = draw(_rng, 0, 11);
                    const int oy = draw(_rng, 0, 11);
                    // Stopping one pixel short in both directions leaves the mortar joint: an 8 by
                    // 4 block paints 7 by 3.
                    for (int py = 0; py < bh - 1; ++py) {
                        for (int px = 0; px < bw - 1; ++px) {
                            const int x = x0 + px;
                            if (x < 0 || x >= T) continue;
                            Color c = kind.mortar;
                            if (hole) {
                                if (py == 0) c = lighten(c, 0.08);
                            } else {
                                const double l =
                                    luma(grain_map.get_pixel((ox + px) % 12, (oy + py) % 12));
                                // Grain of 0.8 lightens the tone, 0.5 keeps it and 0.2 darkens it.
                                // The top row is then lightened further as a highlight.
                                c = l > 0.75 ? lighten(tone, 0.12)
                                             : (l < 0.25 ? darken(tone, 0.15) : tone);
                                if (py == 0) c = lighten(c, 0.1);
                            }
                            tile.set_pixel(x, y + py, c);
                        }
                    }
                }
            }
            // About a third of the tiles get a plaster patch. Each row draws its own ends, which
            // makes the sides ragged, yet a row is at least 3 px wide because it starts at most 1
            // and ends at least 4 past px0.
            if (chance(_rng, 0.35)) {
                const int px0 = draw(_rng, 0, 9);
                const int py0 = draw(_rng, 0, 10);
                const int end = std::min(T, py0 + draw(_rng, 3, 6));
                for (int y = py0; y < end; ++y) {
                    const int from = px0 + draw(_rng, 0, 1);
                    const int to = std::min(T, px0 + draw(_rng, 4, 7));
                    const Color c = y == py0 ? lighten(kind.plaster, 0.15) : kind.plaster;
                    for (int x = from; x < to; ++x) tile.set_pixel(x, y, c);
                }
            }
            // The coping goes on after the plaster so that it covers any patch reaching the top.
            if (row == GroundLayout::ROW_TOP) draw_lip(tile, coping, 6, kind.mortar);
            if (row == GroundLayout::ROW_DEEP) tile = shade(tile, 0.9);
            put(tile, i, row);
        }
    }
    edges(darken(kind.mortar, 0.3));
    blank_row(GroundLayout::ROW_TIPS);
    blank_row(GroundLayout::ROW_DETAIL);
}

}  // namespace tarvik
