// OffscreenDisplay: the SDL backend under SDL's offscreen driver (EGL with software GL), for
// tests that check the pixels the renderer produces. Tests skip, saying why, only when the
// machine has no GL ES 2 at all.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/runtime/sdl_backend.h"

namespace tarvik {

class OffscreenDisplay {
public:
    static constexpr const char* NO_GL =
        "no GL ES 2 context under SDL's offscreen driver (EGL with Mesa's llvmpipe: "
        "scripts/install-deps installs libegl-mesa0, libgles2 and libgl1-mesa-dri)";

    /// Opens a window of the given size; false when there is no GL.
    bool open(int width = 480, int height = 270) {
        // Never a real window from a test, whatever the environment says.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DisplayOptions options;
        options.window_width = width;
        options.window_height = height;
        options.vsync = false;
        options.resizable = false;
        options.clear_color = Color::rgba8(10, 20, 30);
        return backend.open(options, input);
    }
    ~OffscreenDisplay() { backend.close(); }

    /// Presents the list and reads the picture back.
    Image draw(const DrawList& list) {
        backend.present(list);
        Image picture;
        EXPECT_TRUE(backend.read_back(picture));
        return picture;
    }

    SdlBackend backend;
    Input input;
};

/// "r,g,b,a" of a pixel, for readable failures.
inline std::string rgba_text(const Image& image, int x, int y) {
    const uint32_t p = image.get_pixel_rgba32(x, y);
    return std::to_string(p >> 24) + "," + std::to_string((p >> 16) & 0xFF) + "," +
           std::to_string((p >> 8) & 0xFF) + "," + std::to_string(p & 0xFF);
}

/// Whether the pixel is within `tolerance` of the colour on each of r, g, b (alpha ignored:
/// the picture is opaque).
inline bool pixel_near(const Image& image, int x, int y, int r, int g, int b, int tolerance = 2) {
    const uint32_t p = image.get_pixel_rgba32(x, y);
    const int pr = static_cast<int>(p >> 24), pg = static_cast<int>((p >> 16) & 0xFF),
              pb = static_cast<int>((p >> 8) & 0xFF);
    return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance &&
           std::abs(pb - b) <= tolerance;
}

/// The bounding box of a region's pixels that stand apart from a flat backdrop colour.
struct PixelBox {
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

/// The box of the pixels within x0..x1, y0..y1 (clipped to the picture) that are not within
/// `tolerance` of the backdrop's r, g, b.
inline PixelBox silhouette_box(const Image& picture, int x0, int y0, int x1, int y1, int r, int g,
                               int b, int tolerance = 3) {
    PixelBox box;
    for (int y = std::max(y0, 0); y <= std::min(y1, picture.height() - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, picture.width() - 1); ++x) {
            if (pixel_near(picture, x, y, r, g, b, tolerance)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

}  // namespace tarvik
