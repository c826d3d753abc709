/*
 * Drawing wraps sideways in two ways: single pixels go through wrap, while round shapes and
 * polygons are painted by PixelPainter three times, one picture width apart, and clipped there.
 * Nothing drawn wraps vertically; only the noise repeats downward. Noise depends on the seed and
 * the position alone, whereas random also advances a counter, so its values depend on the order of
 * calls.
 */
#include "tools/sprites/scenery_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"

namespace tarvik {

namespace {

// The SplitMix64 step: nearby inputs, such as neighbouring lattice points or successive draws,
// come out unrelated. The unsigned overflow is part of the method.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

float unit(uint64_t bits) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is just below 1
    // and never rounds up to it.
    return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24);
}

float smooth(float t) {
    // The slope is 0 at both ends, so neighbouring noise cells meet without a visible crease; t =
    // 0.25 gives about 0.156.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SceneryPainter::SceneryPainter(Image& image, uint64_t seed)
    : _image(image), _paint(image), _seed(seed) {}

int SceneryPainter::wrap(int x) const {
    return static_cast<int>(math::posmod(x, std::max(1, width())));
}

void SceneryPainter::blend(int x, int y, Color color) {
    if (y < 0 || y >= height()) return;
    const int wx = wrap(x);
    const Color under = _image.get_pixel(wx, y);
    const float a = color.a + under.a * (1.0f - color.a);
    if (a <= 0.0f) return;
    // Both colours are weighted by their alpha and the sum divided by the joint alpha a. The
    // return above keeps a from being 0 here.
    const Color mixed = (color * color.a + under * (under.a * (1.0f - color.a))) * (1.0f / a);
    _image.set_pixel(wx, y, mixed.with_alpha(a));
}

template <class Paint>
void SceneryPainter::each_copy(Paint paint) {
    // One copy to each side covers a shape that hangs over an edge by up to a width. Overlapping
    // copies do no harm, as flat colours are set rather than blended.
    const float w = static_cast<float>(width());
    paint(-w);
    paint(0.0f);
    paint(w);
}

void SceneryPainter::rect(int x, int y, int w, int h, Color color) {
    // After wrapping, the rectangle can only overhang on the right, so one copy to the left is
    // enough. At width 64, x = -4 and w = 10 start at 60: columns 60..63 are filled, and the copy
    // at -4 fills 0..5.
    const int x0 = wrap(x);
    _paint.rect(x0, y, w, h, color);
    _paint.rect(x0 - width(), y, w, h, color);
}

void SceneryPainter::blend_rect(int x, int y, int w, int h, Color color) {
    for (int j = std::max(0, y); j < std::min(height(), y + h); ++j) {
        // The cap at width() stops a wide rectangle from blending a column twice, which would make
        // it denser there.
        for (int i = 0; i < std::min(w, width()); ++i) blend(x + i, j, color);
    }
}

void SceneryPainter::fill_down(int x, float top, Color color) {
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    for (int y = y0; y < height(); ++y) set(x, y, color);
}

void SceneryPainter::disc(Vector2 centre, float radius, Color color) {
    each_copy([&](float dx) { _paint.disc({centre.x + dx, centre.y}, radius, color); });
}

void SceneryPainter::ellipse(Vector2 centre, Vector2 radii, Color color) {
    each_copy([&](float dx) { _paint.ellipse({centre.x + dx, centre.y}, radii, color); });
}

void SceneryPainter::capsule(Vector2 a, Vector2 b, float radius, Color color) {
    each_copy([&](float dx) { _paint.capsule({a.x + dx, a.y}, {b.x + dx, b.y}, radius, color); });
}

void SceneryPainter::polygon(std::span<const Vector2> points, Color color) {
    std::vector<Vector2> moved(points.begin(), points.end());
    each_copy([&](float dx) {
        // Each copy is shifted from the original points, so the offsets do not add up.
        for (size_t i = 0; i < points.size(); ++i) moved[i] = {points[i].x + dx, points[i].y};
        _paint.polygon(moved, color);
    });
}

float SceneryPainter::lattice(int i, int j, int period_x, int period_y) const {
    // Wrapping the indices before hashing makes the lattice point past the last column the same as
    // column 0, which closes the seam.
    const auto wrapped = static_cast<uint64_t>(math::posmod(i, period_x));
    const auto row = static_cast<uint64_t>(math::posmod(j, period_y));
    return unit(mix(_seed ^ mix(wrapped * 0x100000001b3ull + (row << 32))));
}

float SceneryPainter::noise(float x, float y, float cell) const {
    // The lattice has a whole number of cells across the picture and down it, so the noise
    // wraps with the picture both ways (a tile repeats below itself too).
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(width()) / cell)));
    // The cell size is stretched to fit: a height of 100 and a cell of 30 give 3 cells of about 33
    // pixels. A cell larger than the picture still gives 1.
    const int py = std::max(1, static_cast<int>(std::lround(static_cast<float>(height()) / cell)));
    const float gx = x * static_cast<float>(px) / static_cast<float>(width());
    const float gy = y * static_cast<float>(py) / static_cast<float>(height());
    const int i = static_cast<int>(std::floor(gx));
    const int j = static_cast<int>(std::floor(gy));
    const float tx = smooth(gx - static_cast<float>(i));
    const float ty = smooth(gy - static_cast<float>(j));
    const float top = math::lerp(lattice(i, j, px, py), lattice(i + 1, j, px, py), tx);
    const float bottom = math::lerp(lattice(i, j + 1, px, py), lattice(i + 1, j + 1, px, py), tx);
    return math::lerp(top, bottom, ty);
}

float SceneryPainter::noise2(float x, float y, float cell) const {
    // The weights 2 and 1 are divided by their sum, so the result stays in the range of a single
    // octave.
    return (2.0f * noise(x, y, cell) + noise(x + 17.0f, y + 31.0f, cell * 0.5f)) / 3.0f;
}

float SceneryPainter::wave(float x, std::initializer_list<Wave> waves) const {
    float sum = 0.0f;
    for (const Wave& w : waves) {
        sum += w.amplitude *
               std::sin(math::TAU * static_cast<float>(w.cycles) * x / static_cast<float>(width()) +
                        w.phase);
    }
    return sum;
}

void SceneryPainter::haze(Color air, float amount) {
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const Color c = _image.get_pixel(x, y);
            if (c.a <= 0.0f) continue;
            _image.set_pixel(x, y, c.lerp(air, amount).with_alpha(c.a));
        }
    }
}

float SceneryPainter::random() {
    // The counter is raised before use, so the n-th value follows from the seed and n alone; an
    // extra call shifts all the values after it.
    return unit(mix(_seed + mix(++_draws)));
}

}  // namespace tarvik
