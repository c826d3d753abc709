/*
 * Fits a view of fixed height into a window: the width follows the window's aspect ratio, one
 * scale serves both axes, and the space left over is split evenly into bars. Window positions go
 * back to the view through the same offset and scale.
 */
#include "engine/platform/view_layout.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

ViewLayout ViewLayout::for_window(int window_width, int window_height) {
    const int w = std::max(window_width, 1);
    const int h = std::max(window_height, 1);
    ViewLayout layout;
    // Width from the aspect ratio, rounded to the nearest pixel (integer maths, so every
    // machine picks the same width for the same window).
    const long long wide = (static_cast<long long>(w) * VIEW_HEIGHT * 2 + h) / (2LL * h);
    layout.view_width = static_cast<int>(std::clamp<long long>(wide, MIN_VIEW_WIDTH, 1 << 16));
    layout.view_height = VIEW_HEIGHT;

    const float fit = std::min(static_cast<float>(w) / static_cast<float>(layout.view_width),
                               static_cast<float>(h) / static_cast<float>(layout.view_height));
    // A 1366x768 window gives a 480x270 view and a fit of 2.84, so the factor is 2 and the 960x540
    // picture lands at (203, 114).
    layout.scale = fit >= 1.0f ? std::floor(fit) : fit;
    layout.dest_width =
        std::max(1, static_cast<int>(std::lround(layout.view_width * layout.scale)));
    layout.dest_height =
        std::max(1, static_cast<int>(std::lround(layout.view_height * layout.scale)));
    layout.dest_x = (w - layout.dest_width) / 2;
    layout.dest_y = (h - layout.dest_height) / 2;
    return layout;
}

Vector2 ViewLayout::window_to_view(Vector2 window_position) const {
    // The scale from for_window is above zero because window and view sizes are at least 1, so the
    // division is defined.
    return {(window_position.x - static_cast<float>(dest_x)) / scale,
            (window_position.y - static_cast<float>(dest_y)) / scale};
}

}  // namespace tarvik
