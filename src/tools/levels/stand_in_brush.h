// The few strokes the stand-in packs are painted with: seeded speckle, shaded lumps and lines
// on whole pixels, so the pictures are the same bytes on every machine.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/rng.h"
#include "engine/render/image.h"
#include "tools/levels/ground_pixels.h"

namespace tarvik::stand_in {

inline int roll(Rng& rng, int lo, int hi) {
    return static_cast<int>(rng.randi_range(lo, hi));
}

inline Color pick_tone(Rng& rng, std::span<const Color> tones) {
    return tones[static_cast<size_t>(roll(rng, 0, static_cast<int>(tones.size()) - 1))];
}

/// Fills `rect` with `base` and sprinkles `share` of its pixels with the other tones.
inline void speckle(Image& image, Rng& rng, const ImageRect& rect, Color base,
                    std::span<const Color> tones, double share) {
    image.fill_rect(rect, base);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            if (rng.randf() < share) image.set_pixel(x, y, pick_tone(rng, tones));
        }
    }
}

/// A rounded lump (stone, pebble, chunk of rubble) inside the box at (x, y), lit from the top
/// left: `light` on its upper-left rim, `dark` on its lower-right, `face` elsewhere.
inline void lump(Image& image, Rng& rng, int x, int y, int w, int h, Color light, Color face,
                 Color dark) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double rx = w / 2.0, ry = h / 2.0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const double dx = (px - cx) / rx, dy = (py - cy) / ry;
            const double d = dx * dx + dy * dy;
            // Ragged outline: the corners come and go with the seed.
            if (d > 1.0 + 0.25 * rng.randf()) continue;
            const double lit = -dx - dy;
            const Color c = lit > 0.6 ? light : (lit < -0.6 ? dark : face);
            image.set_pixel(x + px, y + py, c);
        }
    }
}

/// A one-pixel line from (x0, y0) to (x1, y1), coloured from `from` to `to` along its length.
inline void line(Image& image, int x0, int y0, int x1, int y1, Color from, Color to) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(s) / steps;
        const int x = x0 + static_cast<int>(std::lround((x1 - x0) * t));
        const int y = y0 + static_cast<int>(std::lround((y1 - y0) * t));
        image.set_pixel(x, y, from.lerp(to, static_cast<float>(t)));
    }
}

}  // namespace tarvik::stand_in
