// The stand-ins of the town and the base: a war tile sheet of stone and concrete slabs, rubble,
// bricks and military plates, and a strip of ruined stonework.
#include "tools/levels/stand_in_brush.h"
#include "tools/levels/stand_in_packs.h"

namespace tarvik {

using namespace stand_in;
using ground_pixels::darken;
using ground_pixels::hex;
using ground_pixels::lighten;

namespace {

constexpr int T = 16;

// A paving slab or concrete block: a grainy face, lit top rows, a shadowed bottom row, pits and
// now and then a seam.
void slab(Image& sheet, Rng& rng, int cx, int cy, Color face) {
    const int x0 = cx * T, y0 = cy * T;
    const Color tones[] = {darken(face, 0.12), lighten(face, 0.08), darken(face, 0.05)};
    speckle(sheet, rng, {x0, y0, T, T}, face, tones, 0.35);
    sheet.fill_rect({x0, y0, T, 1}, lighten(face, 0.3));
    sheet.fill_rect({x0, y0 + 1, T, 1}, lighten(face, 0.15));
    sheet.fill_rect({x0, y0 + T - 1, T, 1}, darken(face, 0.45));
    for (int n = roll(rng, 2, 5); n > 0; --n) {
        sheet.set_pixel(x0 + roll(rng, 1, 14), y0 + roll(rng, 3, 13), darken(face, 0.4));
    }
    if (rng.randf() < 0.5) {
        const int seam = roll(rng, 5, 10);
        sheet.fill_rect({x0, y0 + seam, T, 1}, darken(face, 0.35));
        sheet.fill_rect({x0, y0 + seam + 1, T, 1}, lighten(face, 0.1));
    }
}

// Lumps of broken stone on dark ground, one to each quarter so none touch.
void rubble(Image& sheet, Rng& rng, int cx, int cy) {
    const int x0 = cx * T, y0 = cy * T;
    sheet.fill_rect({x0, y0, T, T}, hex(0x24221e));
    for (int q = 0; q < 4; ++q) {
        const int qx = x0 + (q % 2) * 8, qy = y0 + (q / 2) * 8;
        const int w = roll(rng, 4, 7), h = roll(rng, 3, 6);
        const int grey = roll(rng, 0x78, 0xa8);
        const Color face = Color::rgba8(grey, grey - 6, grey - 16);
        lump(sheet, rng, qx + roll(rng, 0, 7 - w), qy + roll(rng, 0, 7 - h), w, h,
             lighten(face, 0.25), face, darken(face, 0.25));
    }
}

// Bricks of 8 x 4 in running bond with a dark mortar joint.
void bricks(Image& sheet, Rng& rng, int cx, int cy) {
    const int x0 = cx * T, y0 = cy * T;
    sheet.fill_rect({x0, y0, T, T}, hex(0x3a3430));
    for (int course = 0; course < 4; ++course) {
        const int shift = course % 2 == 1 ? 4 : 0;
        for (int bx = shift - 8; bx < T; bx += 8) {
            const Color face = Color::rgba8(roll(rng, 0x90, 0xb0), roll(rng, 0x4a, 0x5c), 0x3c);
            for (int py = 0; py < 3; ++py) {
                for (int px = 0; px < 7; ++px) {
                    const int x = bx + px;
                    if (x < 0 || x >= T) continue;
                    Color c = py == 0 ? lighten(face, 0.15) : face;
                    if (rng.randf() < 0.2) c = darken(c, 0.12);
                    sheet.set_pixel(x0 + x, y0 + course * 4 + py, c);
                }
            }
        }
    }
}

// Coarse concrete grain: dark, middle and light pixels in about equal shares.
void grain(Image& sheet, Rng& rng, int cx, int cy) {
    const Color tones[] = {hex(0x3c3a34), hex(0x77746a), hex(0xb4b0a2)};
    speckle(sheet, rng, {cx * T, cy * T, T, T}, tones[1], tones, 0.55);
}

void plate(Image& sheet, int cx, int cy, Color face) {
    const int x0 = cx * T, y0 = cy * T;
    sheet.fill_rect({x0, y0, T, T}, face);
    sheet.fill_rect({x0, y0, T, 1}, lighten(face, 0.25));
    sheet.fill_rect({x0, y0 + T - 1, T, 1}, darken(face, 0.4));
    sheet.fill_rect({x0 + T - 1, y0, 1, T}, darken(face, 0.3));
    for (const int r : {2, 13}) {
        sheet.set_pixel(x0 + 2, y0 + r, lighten(face, 0.4));
        sheet.set_pixel(x0 + 13, y0 + r, lighten(face, 0.4));
    }
}

void hazard(Image& sheet, int cx, int cy) {
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            const bool stripe = ((x + y) / 4) % 2 == 0;
            sheet.set_pixel(cx * T + x, cy * T + y, stripe ? hex(0xc8a030) : hex(0x26241e));
        }
    }
}

void sandbags(Image& sheet, Rng& rng, int cx, int cy) {
    const int x0 = cx * T, y0 = cy * T;
    for (int row = 0; row < 3; ++row) {
        for (int bx = (row % 2) * -4; bx < T; bx += 8) {
            lump(sheet, rng, x0 + std::max(bx, 0), y0 + row * 5, std::min(8, T - std::max(bx, 0)),
                 6, hex(0xa89a6c), hex(0x857850), hex(0x5c5236));
        }
    }
}

}  // namespace

Image StandInPacks::war_tileset() {
    Image sheet(96, 64);
    Rng rng(0x3a2);
    struct Slab {
        int cx, cy;
        uint32_t face;
    };
    const Slab slabs[] = {
        {0, 0, 0x8a8676}, {1, 0, 0x968c74}, {1, 1, 0x7e7866}, {0, 2, 0x8e8a7a}, {2, 2, 0x9c9482},
        {5, 2, 0x84806e}, {0, 3, 0x8c8470}, {1, 3, 0x787262}, {4, 3, 0x928e80},
    };
    for (const Slab& s : slabs) slab(sheet, rng, s.cx, s.cy, hex(s.face));
    const int rubble_cells[][2] = {{2, 1}, {5, 1}, {1, 2}, {4, 2}};
    for (const auto& [cx, cy] : rubble_cells) rubble(sheet, rng, cx, cy);
    const int brick_cells[][2] = {{3, 1}, {3, 3}, {4, 1}};
    for (const auto& [cx, cy] : brick_cells) bricks(sheet, rng, cx, cy);
    grain(sheet, rng, 5, 0);
    plate(sheet, 2, 0, hex(0x5a6048));
    hazard(sheet, 3, 0);
    plate(sheet, 4, 0, hex(0x6e5a3c));
    sandbags(sheet, rng, 0, 1);
    plate(sheet, 3, 2, hex(0x4a5040));
    plate(sheet, 2, 3, hex(0x606658));
    hazard(sheet, 5, 3);
    return sheet;
}

Image StandInPacks::ruined_city() {
    Image city(128, 64);
    Rng rng(0xc17e);
    // The top course: weathered ashlar blocks, one to a 16-px cell.
    for (int cx = 0; cx < 8; ++cx) {
        const int tone = roll(rng, 0x86, 0xa4);
        const Color face = Color::rgba8(tone, tone - 8, tone - 24);
        slab(city, rng, cx, 0, face);
        city.fill_rect({cx * T + T - 1, 0, 1, T}, darken(face, 0.5));
        if (rng.randf() < 0.6) {
            const int x = cx * T + roll(rng, 3, 11);
            line(city, x, 2, x + roll(rng, -3, 3), roll(rng, 7, 13), darken(face, 0.45),
                 darken(face, 0.3));
        }
    }
    // A broken wall below, stepping down where its stones fell out.
    const Color wall = hex(0x7c6e58);
    for (int x = 0; x < 128; ++x) {
        const int fallen = std::abs((x % 48) - 24) / 3;
        for (int y = 16 + fallen; y < 64; ++y) {
            const bool joint = y % 6 == 5 || (x + (y / 6 % 2) * 6) % 12 == 11;
            city.set_pixel(x, y, joint ? darken(wall, 0.45) : wall);
        }
    }
    return city;
}

}  // namespace tarvik
