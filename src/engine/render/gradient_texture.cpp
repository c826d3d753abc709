/*
 * Paints colour stops into an image and hands it to the Texture base. Each setter repaints the
 * whole picture at once, so setting several properties costs one repaint apiece.
 */
#include "engine/render/gradient_texture.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Each pixel takes the colour at its centre.
Color sample(const std::vector<Color>& stops, float t) {
    // Needs at least one stop, which _repaint() checks. With three stops, t = 0.75 scales to 1.5:
    // halfway between stops 1 and 2. At t = 1 the index is held at the last pair, so i + 1 stays
    // in range.
    if (stops.size() == 1) return stops[0];
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
    const size_t i = std::min(static_cast<size_t>(scaled), stops.size() - 2);
    return stops[i].lerp(stops[i + 1], scaled - static_cast<float>(i));
}

int whole_pixels(float v) {
    // NaN and infinities become 1, as converting them to int is undefined.
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(
        std::clamp(std::round(v), 1.0f, static_cast<float>(Image::MAX_DIMENSION)));
}

}  // namespace

GradientTexture::GradientTexture() {
    _repaint();
}

void GradientTexture::bind(ClassBuilder<GradientTexture>& b) {
    b.property("colors", &GradientTexture::colors, &GradientTexture::set_colors)
        .property("gradient_size", &GradientTexture::gradient_size,
                  &GradientTexture::set_gradient_size)
        .property("vertical", &GradientTexture::is_vertical, &GradientTexture::set_vertical);
}

void GradientTexture::set_colors(std::vector<Color> colors) {
    _colors = std::move(colors);
    _repaint();
}

void GradientTexture::set_gradient_size(Vector2 size) {
    _size = {static_cast<float>(whole_pixels(size.x)), static_cast<float>(whole_pixels(size.y))};
    _repaint();
}

void GradientTexture::set_vertical(bool vertical) {
    _vertical = vertical;
    _repaint();
}

void GradientTexture::_repaint() {
    const int w = static_cast<int>(_size.x), h = static_cast<int>(_size.y);
    Image image(w, h);
    // Two allowed sides can still exceed the pixel limit (8192 x 8192), which leaves the image
    // empty.
    if (!_colors.empty() && !image.is_empty()) {
        const int steps = _vertical ? h : w;
        for (int i = 0; i < steps; ++i) {
            const Color c =
                sample(_colors, (static_cast<float>(i) + 0.5f) / static_cast<float>(steps));
            if (_vertical) {
                image.fill_rect({0, i, w, 1}, c);
            } else {
                image.fill_rect({i, 0, 1, h}, c);
            }
        }
    }
    set_image(std::move(image));
}

}  // namespace tarvik
