/*
 * Generates and reworks small pictures pixel by pixel: recolouring, cutting shapes out, drawing
 * soil and rock, and roughening edges. Most functions return a new picture and leave their input
 * alone, while the stamping ones and casing() draw into the picture they are given. Whatever is
 * random comes from the caller's generator, so the result depends on the order of calls and on the
 * order of draws inside each function. Colour lists are read as ramps, and soil and rock pick
 * neighbouring entries for shading.
 */
#include "tools/levels/ground_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvik::ground_pixels {

namespace {

// Has the same value as GroundLayout::TILE_SIZE and must keep it, since the tiles made here are
// put into atlas cells of that size.
constexpr int T = 16;

// Narrows in one place, because a brace initialiser does not accept a double for a float member.
float channel(double value) {
    return static_cast<float>(value);
}

// Both ends can come up; callers pass size - 1 as the upper end when they draw an index.
int draw(Rng& rng, int lo, int hi) {
    return static_cast<int>(rng.randi_range(lo, hi));
}

// Uses up one draw whatever p is, so changing a probability does not by itself shift the draws
// that follow.
bool chance(Rng& rng, double p) {
    return rng.randf() < p;
}

}  // namespace

Color hex(uint32_t rgb) {
    return Color::rgba8(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                        static_cast<int>(rgb & 0xff));
}

double luma(Color c) {
    // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part; callers test it
    // themselves.
    return 0.299 * double{c.r} + 0.587 * double{c.g} + 0.114 * double{c.b};
}

Color darken(Color c, double f) {
    return scaled(c, 1.0 - f);
}

Color lighten(Color c, double f) {
    // Moves each channel the fraction f of its way to 1: 0.5 with f = 0.2 becomes 0.6.
    auto up = [f](float v) { return channel(v + (1.0 - v) * f); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

Color scaled(Color c, double f) {
    // Does not clamp: a factor above 1 can push a channel past 1. Alpha is kept.
    return {channel(c.r * f), channel(c.g * f), channel(c.b * f), c.a};
}

bool is_opaque(Color c) {
    // For 8-bit alpha the limit falls between 127 and 128.
    return c.a > 0.5f;
}

Image blank(int width, int height) {
    return Image(width, height);
}

std::optional<Image> region(const Image& picture, const ImageRect& rect) {
    // Subtracting the size from the picture's avoids the overflow that x + width could run into.
    // In a 128 px wide picture a 16 px region may start at x = 112 but not at 113.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x > picture.width() - rect.width || rect.y > picture.height() - rect.height) {
        return std::nullopt;
    }
    return picture.get_region(rect);
}

Image mirrored(const Image& picture) {
    Image copy = picture;
    copy.flip_x();
    return copy;
}

Image ramp(const Image& picture, std::span<const Color> colours, double lo, double hi) {
    Image out(picture.width(), picture.height());
    if (colours.empty()) return out;
    // A negative lo asks for the range to be measured from the picture's own opaque pixels, so its
    // darkest pixel gets the first colour and its brightest the last.
    if (lo < 0.0) {
        lo = 1.0;
        hi = 0.0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const Color c = picture.get_pixel(x, y);
                if (!is_opaque(c)) continue;
                lo = std::min(lo, luma(c));
                hi = std::max(hi, luma(c));
            }
        }
    }
    // A picture of one flat tone has no range; the floor avoids a division by zero and sends its
    // pixels to the first colour.
    const double span = std::max(hi - lo, 0.001);
    const double last = static_cast<double>(colours.size() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color c = picture.get_pixel(x, y);
            if (!is_opaque(c)) continue;
            const double t = std::clamp((luma(c) - lo) / span, 0.0, 1.0);
            // With four colours and a range of 0.2 to 0.8, a luma of 0.6 gives t = 0.667, times 3
            // is 2, so colours[2]. The alpha comes from the ramp, not from the picture.
            out.set_pixel(x, y, colours[static_cast<size_t>(std::round(t * last))]);
        }
    }
    return out;
}

Image shade(const Image& picture, double f) {
    Image out = picture;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.set_pixel(x, y, scaled(out.get_pixel(x, y), f));
    }
    return out;
}

Color avg(const Image& picture) {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t p = picture.get_pixel_rgba32(x, y);
            // Half-transparent pixels at the rim would tint the average, so only fully opaque ones
            // count.
            if ((p & 0xff) != 0xff) continue;
            sum[0] += p >> 24;
            sum[1] += (p >> 16) & 0xff;
            sum[2] += (p >> 8) & 0xff;
            ++count;
        }
    }
    if (count == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    const double n = static_cast<double>(count) * 255.0;
    return {channel(static_cast<double>(sum[0]) / n), channel(static_cast<double>(sum[1]) / n),
            channel(static_cast<double>(sum[2]) / n), 1.0f};
}

void stamp(Image& dst, const Image& src, int x, int y, int max_h) {
    // A negative max_h takes the whole picture; otherwise its top max_h rows are drawn and the
    // rest is cut off.
    const int rows = max_h >= 0 ? std::min(max_h, src.height()) : src.height();
    if (rows <= 0) return;
    dst.blend_rect(src, {0, 0, src.width(), rows}, x, y);
}

void stamp_bottom(Image& dst, const Image& src) {
    // Centres the picture on the bottom edge of a tile: a 10x6 one goes to x = 3, y = 10.
    stamp(dst, src, (T - src.width()) / 2, T - src.height());
}

Image earth(Rng& rng, std::span<const Color> tones, double density, int base) {
    Image tile(T, T);
    if (tones.empty()) return tile;
    const int top = static_cast<int>(tones.size()) - 1;
    base = std::clamp(base, 0, top);
    tile.fill(tones[static_cast<size_t>(base)]);
    // The number of tries, not of changed pixels: a density of 0.1 gives 25 specks, which may
    // overlap or spread to neighbours.
    const int specks = static_cast<int>(256.0 * density);
    for (int n = 0; n < specks; ++n) {
        const int x = draw(rng, 0, T - 1);
        const int y = draw(rng, 0, T - 1);
        const int direction = chance(rng, 0.65) ? 1 : -1;
        const int step = chance(rng, 0.8) ? 1 : 2;
        const int tone = std::clamp(base + direction * step, 0, top);
        tile.set_pixel(x, y, tones[static_cast<size_t>(tone)]);
        // Neighbours wrap round at the tile's edge, so a speck in column 15 goes on in column 0
        // and the tile still repeats without a seam.
        if (chance(rng, 0.5)) tile.set_pixel((x + 1) % T, y, tones[static_cast<size_t>(tone)]);
        if (chance(rng, 0.15)) {
            tile.set_pixel(x, (y + 1) % T, tones[static_cast<size_t>(std::max(tone - 1, 0))]);
        }
    }
    return tile;
}

Image strata(Rng& rng, std::span<const Color> tones, Color moss) {
    Image tile(T, T);
    // The code below reads tones up to index 6, so a shorter list yields an empty tile.
    if (tones.size() < STRATA_TONES) return tile;
    const auto tone = [&](int index) { return tones[static_cast<size_t>(index)]; };
    constexpr int CRACK = 0, SHADOW = 1, LEDGE = 5, GLINT = 6;
    constexpr int BAND_TONE[STRATA_SEAMS.size()] = {3, 2};
    constexpr int WANDER = 2;

    // Each crack walks a pixel at a time and comes back to its seam at both edges.
    std::array<std::array<int, T>, STRATA_SEAMS.size()> crack{};
    for (size_t k = 0; k < STRATA_SEAMS.size(); ++k) {
        int offset = 0;
        for (int x = 0; x < T; ++x) {
            // The room to wander is 0 at x = 0, 1 at x = 1, 2 in the middle, and shrinks again to
            // 0 at x = 15. Cracks of neighbouring tiles therefore meet at the same height.
            const int room = std::min({x, T - 1 - x, WANDER});
            offset = std::clamp(offset + draw(rng, -1, 1), -room, room);
            crack[k][static_cast<size_t>(x)] = STRATA_SEAMS[k] + offset;
        }
    }
    const auto at = [&](size_t k, int x) { return crack[k][static_cast<size_t>(x)]; };
    // Stratum 0 runs across the tile's bottom and top edges, below the last crack.
    const auto band_of = [&](int x, int y) { return y > at(0, x) && y < at(1, x) ? 1 : 0; };
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) tile.set_pixel(x, y, tone(BAND_TONE[band_of(x, y)]));
    }
    // Streaks of a lighter or darker grain run along the strata.
    for (int n = 0; n < 14; ++n) {
        const int x = draw(rng, 0, T - 1), y = draw(rng, 0, T - 1), length = draw(rng, 2, 4);
        const int shift = chance(rng, 0.5) ? 1 : -1;
        for (int i = 0; i < length && x + i < T; ++i) {
            // The stratum is looked up anew for each pixel, so a streak that crosses a crack takes
            // on the tone of the other side. Base tones 2 and 3 shifted by one stay within 1 to 4.
            tile.set_pixel(x + i, y, tone(BAND_TONE[band_of(x + i, y)] + shift));
        }
    }
    // Light falls from above: a stratum's top edge is lit, the rock over a crack shaded, and
    // the crack itself is open in places and closed in others.
    for (size_t k = 0; k < STRATA_SEAMS.size(); ++k) {
        for (int x = 0; x < T; ++x) {
            // The rows just above and below are painted too, so with a wander of 2 a seam has to
            // lie between rows 3 and 12 to stay inside the tile.
            const int y = at(k, x);
            tile.set_pixel(x, y, tone(chance(rng, 0.6) ? CRACK : SHADOW));
            // A moss colour with alpha 0 switches moss off and skips the draw, so the same seed
            // gives different rock with and without moss.
            const bool mossy = moss.a > 0.0f && chance(rng, 0.12);
            tile.set_pixel(x, y + 1, mossy ? moss : tone(chance(rng, 0.15) ? GLINT : LEDGE));
            if (chance(rng, 0.5)) tile.set_pixel(x, y - 1, tone(SHADOW));
        }
    }
    // Short crevices slant down through the strata, lit on their right lip.
    for (int n = draw(rng, 1, 2); n > 0; --n) {
        // The start leaves room for the longest slant: three steps from x = 3 end at 0, and from
        // 11 at 14, with the lit lip in column 15. Downwards, 11 + 3 ends at row 14.
        int x = draw(rng, 3, T - 5);
        const int y = draw(rng, 1, T - 5);
        const int slant = chance(rng, 0.5) ? 1 : -1;
        for (int i = 0, length = draw(rng, 2, 4); i < length; ++i, x += slant) {
            tile.set_pixel(x, y + i, tone(CRACK));
            tile.set_pixel(x + 1, y + i, tone(LEDGE));
        }
    }
    return tile;
}

void scatter(Rng& rng, Image& picture, std::span<const Image> stamps, int count, int y0, int y1) {
    if (stamps.empty()) return;
    for (int n = 0; n < count; ++n) {
        const Image& chosen = stamps[static_cast<size_t>(draw(rng, 0, int(stamps.size()) - 1))];
        const Image piece = chance(rng, 0.5) ? mirrored(chosen) : chosen;
        const int x = draw(rng, 0, std::max(0, T - piece.width()));
        // The piece stays within rows y0 to y1, both included: for 4 to 15 and a height of 5 the
        // last start is row 11. A piece taller than the band starts at y0 and hangs out below.
        const int y = draw(rng, y0, std::max(y0, y1 - piece.height() + 1));
        stamp(picture, piece, x, y);
    }
}

std::vector<Image> blobs(const Image& picture, double threshold, int min_px, int max_size) {
    const int w = picture.width();
    const int h = picture.height();
    auto belongs = [&](int x, int y) {
        const Color c = picture.get_pixel(x, y);
        return c.a >= 0.5f && luma(c) > threshold;
    };
    std::vector<uint8_t> taken(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * size_t(w) + size_t(x); };
    std::vector<Image> shapes;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (taken[index(x, y)] || !belongs(x, y)) continue;
            std::vector<std::array<int, 2>> shape;
            std::vector<std::array<int, 2>> open = {{x, y}};
            taken[index(x, y)] = 1;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                shape.push_back({px, py});
                const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& [nx, ny] : next) {
                    // The bounds test must come first, as index() would otherwise point outside
                    // the list. Only side neighbours are followed, so shapes that touch at a
                    // corner stay separate.
                    if (!picture.contains(nx, ny) || taken[index(nx, ny)] || !belongs(nx, ny)) {
                        continue;
                    }
                    // Marked when queued, not when visited, so a pixel reached from two neighbours
                    // enters the shape once.
                    taken[index(nx, ny)] = 1;
                    open.push_back({nx, ny});
                }
            }
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (const auto& [px, py] : shape) {
                x0 = std::min(x0, px);
                y0 = std::min(y0, py);
                x1 = std::max(x1, px);
                y1 = std::max(y1, py);
            }
            // A rejected shape stays marked as taken, so the scan does not collect it again from
            // its next pixel. max_size limits width and height separately.
            if (static_cast<int>(shape.size()) < min_px || x1 - x0 + 1 > max_size ||
                y1 - y0 + 1 > max_size) {
                continue;
            }
            Image cut(x1 - x0 + 1, y1 - y0 + 1);
            for (const auto& [px, py] : shape) {
                // Copies the shape's own pixels, not the whole box, so parts of other shapes
                // inside the box stay transparent.
                cut.set_pixel_rgba32(px - x0, py - y0, picture.get_pixel_rgba32(px, py));
            }
            shapes.push_back(std::move(cut));
        }
    }
    return shapes;
}

Image outline(const Image& picture, Color colour) {
    Image out(picture.width() + 2, picture.height() + 2);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!is_opaque(picture.get_pixel(x, y))) continue;
            // The result is one pixel larger on each side, so source pixel (x, y) belongs at (x +
            // 1, y + 1) and these are its four neighbours. Corners get no outline.
            out.set_pixel(x, y + 1, colour);
            out.set_pixel(x + 2, y + 1, colour);
            out.set_pixel(x + 1, y, colour);
            out.set_pixel(x + 1, y + 2, colour);
        }
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A second pass, because the outline of one pixel falls on its opaque neighbours and
            // must not cover them.
            if (is_opaque(picture.get_pixel(x, y))) {
                out.set_pixel_rgba32(x + 1, y + 1, picture.get_pixel_rgba32(x, y));
            }
        }
    }
    return out;
}

Image carve(Rng& rng, const Image& tile, int side, Color rim, bool round_top, int max_inset) {
    Image out = tile;
    int inset = draw(rng, 0, max_inset);
    for (int y = 0; y < T; ++y) {
        // The cut changes by at most one pixel from row to row, which gives a ragged but connected
        // edge.
        inset = std::clamp(inset + draw(rng, -1, 1), 0, max_inset);
        int cut = inset;
        // Rounds the corner by cutting at least 3, 2 and 1 pixels from the top three rows.
        if (round_top && y < 3) cut = std::max(cut, 3 - y);
        cut = std::min(cut, T);
        for (int n = 0; n < cut; ++n) {
            out.set_pixel_rgba32(side < 0 ? n : T - 1 - n, y, 0);
        }
        const int edge = side < 0 ? cut : T - 1 - cut;
        // The first pixel left standing takes the rim colour, unless it is transparent or the rim
        // has alpha 0.
        if (rim.a > 0.0f && is_opaque(out.get_pixel(edge, y))) out.set_pixel(edge, y, rim);
    }
    return out;
}

Image crack(Rng& rng, Color colour, int height) {
    Image out(T, std::max(height, 1));
    int column = draw(rng, 3, 12);
    // For a height of 10 the length is 3 to 9: the line fills rows 1 to length - 1, and the hook
    // below lands in row 9 at the latest.
    const int length = draw(rng, 3, std::max(3, height - 1));
    const int drift = chance(rng, 0.5) ? 1 : -1;
    for (int y = 1; y < length; ++y) {
        // One drift for the whole crack makes it lean one way; the clamp keeps it off the outer
        // columns.
        if (chance(rng, 0.45)) column = std::clamp(column + drift, 1, 14);
        out.set_pixel(column, y, colour);
    }
    if (chance(rng, 0.5)) out.set_pixel(std::clamp(column - drift, 0, T - 1), length, colour);
    return out;
}

void casing(Image& picture, int x, int y) {
    picture.set_pixel(x, y, hex(0xe0b85a));
    picture.set_pixel(x + 1, y, hex(0xb08436));
    picture.set_pixel(x + 2, y, hex(0x6e5022));
}

Image puddle(Color deep, Color mid, Color light, int width) {
    Image out(T, T);
    const int x0 = (T - width) / 2;
    for (int n = 0; n < width; ++n) {
        const bool end = n == 0 || n == width - 1;
        out.set_pixel(x0 + n, 0, end ? deep : mid);
        // The second row leaves out both ends, which rounds the lower corners.
        if (!end) out.set_pixel(x0 + n, 1, deep);
    }
    // Drawn last, over the middle tone. A width of 10 starts at x = 3 and is lit from x = 5 to 8;
    // a width of 4 or less gets no light.
    for (int n = 2; n < std::min(width - 2, 6); ++n) out.set_pixel(x0 + n, 0, light);
    return out;
}

}  // namespace tarvik::ground_pixels
