// PixelPainter: the drawing primitives of the placeholder art. Shapes are flat colours sampled
// at pixel centres, so edges stay crisp and every run paints exactly the same pixels; a dark
// outline pass and colour maps (rows of characters) keep small sprites readable.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/render/image.h"
#include "tools/sprites/palette.h"

namespace tarvik {

class PixelPainter {
public:
    explicit PixelPainter(Image& image) : _image(image) {}

    /// A colour map as a picture: as wide as its first row, as high as its rows. An empty
    /// picture (with an error line) when the rows differ in length or there are none.
    static Image from_map(std::span<const std::string_view> rows, const Palette& palette);

    void pixel(int x, int y, Color color) { _image.set_pixel(x, y, color); }
    void rect(int x, int y, int width, int height, Color color);
    /// Pixels whose centre lies within `radius` of the segment a-b: a stroke with round ends.
    void capsule(Vector2 a, Vector2 b, float radius, Color color);
    void disc(Vector2 centre, float radius, Color color);
    void ellipse(Vector2 centre, Vector2 radii, Color color);
    /// Pixels whose centre lies inside the polygon (even-odd rule).
    void polygon(std::span<const Vector2> points, Color color);
    /// A rectangle turned to `angle` (radians, clockwise on screen): `along` is its extent
    /// [from, to] on the axis through `origin`, `across` its extent on the perpendicular, whose
    /// positive side is downward at angle 0.
    void bar(Vector2 origin, float angle, Vector2 along, Vector2 across, Color color);
    /// Paints a colour map with its top-left corner at (x, y); characters without a colour
    /// leave the pixel alone. False (painting nothing, with an error line) when the rows
    /// differ in length.
    bool map(std::span<const std::string_view> rows, const Palette& palette, int x = 0, int y = 0);

    /// Every transparent pixel beside an opaque one (left, right, above, below) takes `color`.
    void outline(Color color);
    /// Draws `src` turned by `angle` (radians, clockwise on screen) about `src_pivot`, placed so
    /// that the pivot lands on `dest_pivot`; nearest pixel, composited over what is there.
    void rotated(const Image& src, Vector2 src_pivot, float angle, Vector2 dest_pivot);
    /// Moves the colour of every pixel toward `color` by `amount` (0..1), keeping its alpha.
    void tint(Color color, float amount);
    /// Multiplies the alpha of every pixel by `factor` (0..1).
    void fade(float factor);

private:
    /// Sets the pixels of `bounds` (clipped) whose centre passes `inside`.
    template <class Inside>
    void fill_where(float x0, float y0, float x1, float y1, Color color, Inside inside);

    Image& _image;
};

}  // namespace tarvik
