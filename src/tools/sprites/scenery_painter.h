// SceneryPainter: drawing for level scenery that repeats side by side. A backdrop band or a
// tiled texture is drawn again one width further on, so every shape here wraps around the
// picture's left and right edges: a tree cut by the right edge goes on at the left, and the
// copies meet without a seam. Its noise and waves are periodic over the width for the same
// reason. Blending composites over what is there, for haze and soft light.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/core/math_types.h"
#include "engine/render/image.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

class SceneryPainter {
public:
    /// One sine of a skyline: `cycles` whole waves over the width, so it repeats with it.
    struct Wave {
        int cycles = 1;
        float amplitude = 1.0f;
        float phase = 0.0f;
    };

    SceneryPainter(Image& image, uint64_t seed);

    int width() const { return _image.width(); }
    int height() const { return _image.height(); }
    Image& image() { return _image; }

    /// x wrapped into the picture's columns.
    int wrap(int x) const;
    Color get(int x, int y) const { return _image.get_pixel(wrap(x), y); }
    void set(int x, int y, Color color) { _image.set_pixel(wrap(x), y, color); }
    /// Composites `color` (its alpha as opacity) over the pixel.
    void blend(int x, int y, Color color);

    void rect(int x, int y, int w, int h, Color color);
    void blend_rect(int x, int y, int w, int h, Color color);
    /// A column of pixels from `top` (rounded down) to the bottom edge.
    void fill_down(int x, float top, Color color);
    void disc(Vector2 centre, float radius, Color color);
    void ellipse(Vector2 centre, Vector2 radii, Color color);
    void capsule(Vector2 a, Vector2 b, float radius, Color color);
    void polygon(std::span<const Vector2> points, Color color);
    void polygon(std::initializer_list<Vector2> points, Color color) {
        polygon(std::span<const Vector2>(points.begin(), points.size()), color);
    }

    /// Value noise in [0, 1) on a lattice of about `cell` pixels, periodic over the width and
    /// the height.
    float noise(float x, float y, float cell) const;
    /// Two octaves of noise, the second half as strong.
    float noise2(float x, float y, float cell) const;
    /// The sum of the waves at column x: periodic over the width.
    float wave(float x, std::initializer_list<Wave> waves) const;

    /// Every opaque pixel moves toward `air` by `amount`: distance pales what is far.
    void haze(Color air, float amount);

    /// A uniform real in [0, 1) from the painter's own generator.
    float random();
    float random(float from, float to) { return from + (to - from) * random(); }

private:
    float lattice(int i, int j, int period_x, int period_y) const;
    template <class Paint>
    void each_copy(Paint paint);

    Image& _image;
    PixelPainter _paint;
    uint64_t _seed;
    uint64_t _draws = 0;
};

}  // namespace tarvik
