/*
 * Shapes are reduced to a yes-or-no test on a pixel centre, which fill_where runs over the shape's
 * bounding box clipped to the picture. A disc is drawn as an ellipse and a bar as a polygon, so a
 * change to either base shape reaches both. The passes over the whole picture (outline, tint,
 * fade) work on what the borrowed image holds at that moment, so the order of calls shows: a shape
 * painted after outline gets no outline from it. Only from_map makes its own image, which it then
 * paints through map.
 */
#include "tools/sprites/pixel_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace tarvik {

namespace {

// Projects p onto the line through a and b and clamps the position t to the segment, which is what
// gives a capsule its round ends. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped
// to 1, and the distance from (10, 0) is 5.
float distance_to_segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length_squared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // When a and b coincide, t stays 0 and the result is the plain distance to a. This avoids a
    // division by zero and turns a capsule of no length into a disc.
    if (length_squared > 0.0f) {
        t = math::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length_squared, 0.0f, 1.0f);
    }
    const Vector2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Quarter turns are snapped to exact values so that a picture turned by 90 degrees keeps every
// pixel, whatever rounding sin and cos give near their zeros.
void exact_sin_cos(float angle, float& s, float& c) {
    const float quarters = angle / (math::PI / 2.0f);
    const float nearest = std::round(quarters);
    if (std::fabs(quarters - nearest) < 1e-6f) {
        static constexpr float SIN[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        static constexpr float COS[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        // Turns to the left give negative quarters, which posmod brings into 0..3: -90 degrees is
        // -1, then index 3, so sin is -1 and cos is 0.
        const auto index = static_cast<size_t>(math::posmod(static_cast<int64_t>(nearest), 4));
        s = SIN[index];
        c = COS[index];
        return;
    }
    s = std::sin(angle);
    c = std::cos(angle);
}

bool same_length_rows(std::span<const std::string_view> rows) {
    // The lambda runs only when there is a row, so front() is never called on an empty span and an
    // empty map counts as even.
    return std::all_of(rows.begin(), rows.end(),
                       [&](std::string_view row) { return row.size() == rows.front().size(); });
}

}  // namespace

Image PixelPainter::from_map(std::span<const std::string_view> rows, const Palette& palette) {
    // The empty test must come first, because front() on an empty span is undefined.
    if (rows.empty() || rows.front().empty() || !same_length_rows(rows)) {
        Log::error("PixelPainter: a colour map needs rows of one length");
        return {};
    }
    Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    PixelPainter(image).map(rows, palette);
    return image;
}

void PixelPainter::rect(int x, int y, int width, int height, Color color) {
    _image.fill_rect({x, y, width, height}, color);
}

template <class Inside>
void PixelPainter::fill_where(float x0, float y0, float x1, float y1, Color color, Inside inside) {
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    // The right and bottom bounds are exclusive and deliberately generous; the inside test has the
    // last word. For x1 = 7.2 the ceiling is 8 and the bound 9, so column 8 is still tried.
    const int right = std::min(_image.width(), static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(_image.height(), static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (inside(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) {
                _image.set_pixel(x, y, color);
            }
        }
    }
}

void PixelPainter::capsule(Vector2 a, Vector2 b, float radius, Color color) {
    fill_where(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
               std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius, color,
               [&](Vector2 p) { return distance_to_segment(p, a, b) <= radius; });
}

void PixelPainter::disc(Vector2 centre, float radius, Color color) {
    ellipse(centre, {radius, radius}, color);
}

void PixelPainter::ellipse(Vector2 centre, Vector2 radii, Color color) {
    // Keeps the divisions below away from zero; a disc of radius 0 therefore paints nothing.
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    fill_where(centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y,
               color, [&](Vector2 p) {
                   const float dx = (p.x - centre.x) / radii.x;
                   const float dy = (p.y - centre.y) / radii.y;
                   return dx * dx + dy * dy <= 1.0f;
               });
}

void PixelPainter::polygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    fill_where(x0, y0, x1, y1, color, [&](Vector2 p) {
        bool inside = false;
        // j trails i by one and starts at the last point, so the edge that closes the polygon is
        // tested too.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[i];
            const Vector2 b = points[j];
            // Counts the edges crossed by a ray from p to the right. The uneven comparison (> on
            // both ends) counts a corner shared by two edges correctly, and it skips level edges,
            // so b.y - a.y is never 0 here. For a = (2, 0), b = (6, 8) and p.y = 2 the crossing is
            // at x = 3: p.x = 2.5 flips the flag, 3.5 does not.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    });
}

void PixelPainter::bar(Vector2 origin, float angle, Vector2 along, Vector2 across, Color color) {
    float s = 0.0f, c = 1.0f;
    exact_sin_cos(angle, s, c);
    const Vector2 axis{c, s};
    const Vector2 side{-s, c};
    // The corners must run around the rectangle; swapping the last two would make the outline
    // cross itself like a bow tie.
    const Vector2 corners[4] = {
        origin + axis * along.x + side * across.x, origin + axis * along.y + side * across.x,
        origin + axis * along.y + side * across.y, origin + axis * along.x + side * across.y};
    polygon(corners, color);
}

bool PixelPainter::map(std::span<const std::string_view> rows, const Palette& palette, int x,
                       int y) {
    if (rows.empty()) return true;
    if (!same_length_rows(rows)) {
        Log::error("PixelPainter: colour map rows differ in length (first row '%.*s')",
                   static_cast<int>(rows.front().size()), rows.front().data());
        return false;
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t col = 0; col < rows[row].size(); ++col) {
            if (const Color* color = palette.find(rows[row][col])) {
                _image.set_pixel(x + static_cast<int>(col), y + static_cast<int>(row), *color);
            }
        }
    }
    return true;
}

void PixelPainter::outline(Color color) {
    // Neighbours are read from this copy. Read from _image, a pixel just outlined would count as
    // opaque and the line would spread right and down.
    const Image before = _image;
    const auto opaque = [&](int x, int y) { return (before.get_pixel_rgba32(x, y) & 0xffu) != 0; };
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (opaque(x, y)) continue;
            if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) {
                _image.set_pixel(x, y, color);
            }
        }
    }
}

void PixelPainter::rotated(const Image& src, Vector2 src_pivot, float angle, Vector2 dest_pivot) {
    float s = 0.0f, c = 1.0f;
    exact_sin_cos(angle, s, c);
    // A one-pixel picture carries each source pixel into blend_rect, which does the compositing.
    Image dot(1, 1);
    // Walking the destination rather than the source leaves no holes in a turned picture, since
    // each destination pixel looks up its own source.
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x) {
            // Offsets are taken from the pixel's centre. At 90 degrees s is 1 and c is 0, so a
            // pixel 3 below the pivot reads the source 3 to the right of its pivot: right turns to
            // down, which is clockwise.
            const float dx = static_cast<float>(x) + 0.5f - dest_pivot.x;
            const float dy = static_cast<float>(y) + 0.5f - dest_pivot.y;
            // The inverse turn takes the destination pixel back into the source picture.
            const float sx = src_pivot.x + dx * c + dy * s;
            const float sy = src_pivot.y - dx * s + dy * c;
            const int px = static_cast<int>(std::floor(sx));
            const int py = static_cast<int>(std::floor(sy));
            if (!src.contains(px, py)) continue;
            dot.set_pixel_rgba32(0, 0, src.get_pixel_rgba32(px, py));
            _image.blend_rect(dot, {0, 0, 1, 1}, x, y);
        }
    }
}

void PixelPainter::tint(Color color, float amount) {
    const float t = math::clamp(amount, 0.0f, 1.0f);
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x) {
            const Color old = _image.get_pixel(x, y);
            if (old.a <= 0.0f) continue;
            // The lerp runs on whole colours, so the old alpha is put back afterwards; at amount 1
            // a sprite becomes a flat silhouette with its soft edges intact.
            _image.set_pixel(x, y, old.lerp(color, t).with_alpha(old.a));
        }
    }
}

void PixelPainter::fade(float factor) {
    const float f = math::clamp(factor, 0.0f, 1.0f);
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x) {
            const Color old = _image.get_pixel(x, y);
            if (old.a > 0.0f) _image.set_pixel(x, y, old.with_alpha(old.a * f));
        }
    }
}

}  // namespace tarvik
