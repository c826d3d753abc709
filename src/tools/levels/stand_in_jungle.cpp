// The jungle stand-ins: the soil band with its grass cap, the sheet of grass blades, pebbles and
// rock, and the grass tufts.
#include "tools/levels/stand_in_brush.h"
#include "tools/levels/stand_in_packs.h"

namespace tarvik {

using namespace stand_in;
using ground_pixels::hex;

namespace {

constexpr int T = 16;

}  // namespace

Image StandInPacks::forest_band() {
    Image band(272, 192);
    Rng rng(0x5011);
    // A few mossy ledges higher up the sheet, as a real tile sheet would hold.
    const Color moss[] = {hex(0x6f8424), hex(0x9aa83a), hex(0x44561a)};
    for (int n = 0; n < 6; ++n) {
        const ImageRect ledge = {16 + 40 * n, 96 + 8 * (n % 3), 32, 8};
        speckle(band, rng, ledge, hex(0x3a2a1a), std::span(moss).subspan(2), 0.2);
        band.fill_rect({ledge.x, ledge.y, ledge.width, 3}, moss[0]);
        band.fill_rect({ledge.x, ledge.y, ledge.width, 1}, moss[1]);
    }
    // The ground: soil from row 161 down, under a grass cap whose depth wanders inside each
    // 16-px cell and meets the next cell at the same depth.
    const Color soil_tones[] = {hex(0x2a1f14), hex(0x43321f), hex(0x3b2c1b)};
    speckle(band, rng, {0, 161, 272, 31}, hex(0x35281a), soil_tones, 0.22);
    for (int n = 0; n < 90; ++n) {
        const int x = roll(rng, 0, 268), y = roll(rng, 168, 188);
        lump(band, rng, x, y, roll(rng, 2, 4), roll(rng, 2, 3), hex(0x6a5a44), hex(0x4f4232),
             hex(0x2e2418));
    }
    for (int n = 0; n < 24; ++n) {
        const int x = roll(rng, 0, 260), y = roll(rng, 168, 186);
        line(band, x, y, x + roll(rng, 4, 10), y + roll(rng, 1, 4), hex(0x4e3a22), hex(0x3a2b19));
    }
    // The greens of the grass blades, so the tips standing on these tiles match their cap.
    const Color grass_light = hex(0x9aa83a), grass = hex(0x6f8424), grass_dark = hex(0x4f6420),
                underside = hex(0x2f3c12);
    for (int x = 0; x < 272; ++x) {
        const int in_cell = (x - 49 + 16 * 4) % T;
        const int bump = in_cell == 0 || in_cell == 15 ? 0 : roll(rng, 0, 2);
        const int depth = 4 + bump;
        for (int d = 0; d < depth; ++d) {
            const Color c =
                d == 0 ? grass_light : (d == depth - 1 ? underside : (d == 1 ? grass : grass_dark));
            band.set_pixel(x, 161 + d, c);
        }
        if (rng.randf() < 0.2) band.set_pixel(x, 161 + depth, underside);  // a drip into the soil
        if (in_cell != 0 && in_cell != 15 && rng.randf() < 0.22) {
            band.set_pixel(x, 161, {0.0f, 0.0f, 0.0f, 0.0f});  // a ragged top
        }
    }
    return band;
}

Image StandInPacks::platform_group() {
    Image group(208, 120);
    Rng rng(0x91a7);
    // Grass blades standing on row 43, on top of a dirt platform.
    for (int x = 96; x < 196; ++x) {
        const int height = rng.randf() < 0.3 ? roll(rng, 1, 2) : roll(rng, 3, 6);
        for (int h = 0; h < height; ++h) {
            const double t = height <= 1 ? 1.0 : static_cast<double>(h) / (height - 1);
            const Color c = hex(0x2f5a18).lerp(hex(0xb8d258), static_cast<float>(t));
            group.set_pixel(x, 43 - h, c);
        }
        group.set_pixel(x, 43, hex(0x2f5a18));
        group.set_pixel(x, 42, hex(0x3f7020));
    }
    const Color dirt_tones[] = {hex(0x4a3122), hex(0x6a4a30)};
    speckle(group, rng, {96, 44, 104, 9}, hex(0x5a3d2a), dirt_tones, 0.25);
    // Pebbles on dark ground, one to a cell of 8 px so no two touch.
    group.fill_rect({96, 54, 106, 27}, hex(0x2b1422));
    for (int gy = 54; gy + 8 <= 81; gy += 8) {
        for (int gx = 97; gx + 8 <= 202; gx += 8) {
            if (rng.randf() < 0.15) continue;
            const int w = roll(rng, 3, 6), h = roll(rng, 3, 5);
            lump(group, rng, gx + roll(rng, 1, 7 - w), gy + roll(rng, 1, 7 - h), w, h,
                 hex(0xa89a84), hex(0x7c6e5c), hex(0x54483c));
        }
    }
    // A rock face, its stones packed edge to edge.
    group.fill_rect({96, 81, 106, 34}, hex(0x3a2e26));
    for (int y = 81; y < 115; y += 5) {
        for (int x = 96 - roll(rng, 0, 4); x < 202; x += roll(rng, 5, 8)) {
            const int grey = roll(rng, 0x58, 0x80);
            const Color face = Color::rgba8(grey, grey - 10, grey - 22);
            lump(group, rng, x, y + roll(rng, 0, 1), roll(rng, 5, 8), roll(rng, 4, 6),
                 ground_pixels::lighten(face, 0.25), face, ground_pixels::darken(face, 0.35));
        }
    }
    group.fill_rect({0, 81, 96, 34}, {0.0f, 0.0f, 0.0f, 0.0f});
    group.fill_rect({202, 81, 6, 34}, {0.0f, 0.0f, 0.0f, 0.0f});
    return group;
}

Image StandInPacks::grass(int number) {
    Rng rng(0x6a55 + static_cast<uint64_t>(number));
    const int w = 9 + (number * 5) % 8;
    const int h = 6 + (number * 3) % 7;
    Image tuft(w, h);
    const Color base = hex(0x2d5418), tip = number % 3 == 0 ? hex(0xa6c44e) : hex(0x86b83c);
    const int blades = roll(rng, 4, 7);
    for (int n = 0; n < blades; ++n) {
        const int root = w / 2 + roll(rng, -w / 5, w / 5);
        const int top_x = std::clamp(root + roll(rng, -w / 2, w / 2), 0, w - 1);
        const int top_y = roll(rng, 0, h / 2);
        line(tuft, root, h - 1, top_x, top_y, base, tip);
    }
    for (int x = w / 2 - 2; x <= w / 2 + 2; ++x) tuft.set_pixel(x, h - 1, base);
    return tuft;
}

}  // namespace tarvik
