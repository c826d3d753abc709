// ViewLayout: where the logical view goes in a window. The view is 270 pixels high and as wide
// as the window's aspect ratio asks, never narrower than 480 (16:9); a narrower window gets
// bars above and below. It is scaled by the largest whole factor that fits, so pixel art stays
// crisp, and only shrunk by a fraction when the window is smaller than the view itself.
#pragma once

#include "engine/core/math_types.h"

namespace tarvik {

struct ViewLayout {
    static constexpr int VIEW_HEIGHT = 270;
    static constexpr int MIN_VIEW_WIDTH = 480;

    int view_width = MIN_VIEW_WIDTH;
    int view_height = VIEW_HEIGHT;
    /// Window pixels per view pixel.
    float scale = 1.0f;
    /// Where the scaled view lands in the window, in window pixels (the rest is bars).
    int dest_x = 0;
    int dest_y = 0;
    int dest_width = MIN_VIEW_WIDTH;
    int dest_height = VIEW_HEIGHT;

    /// The layout for a window of this size in pixels (sizes below 1 count as 1).
    static ViewLayout for_window(int window_width, int window_height);

    Vector2 view_size() const {
        return {static_cast<float>(view_width), static_cast<float>(view_height)};
    }
    /// A window position (pixels) as a view position; outside the view when on a bar.
    Vector2 window_to_view(Vector2 window_position) const;
    bool operator==(const ViewLayout&) const = default;
};

}  // namespace tarvik
