// ScreenshotStage: what the game's screenshot tests share on top of OffscreenDisplay: where the
// menu-like pictures are written for a person to look at, keeping a picture on request, and the
// flat backdrop with a fixed camera that the actor pictures are measured against.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../engine/render/gl/offscreen_display.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/image.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik::testing {

/// $TARVIK_SCREENSHOT_DIR, or the temporary folder's `fallback`; made when missing.
inline std::filesystem::path screenshot_dir(const char* fallback = "tarvik_menu_screens") {
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    const std::filesystem::path path =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / fallback;
    std::filesystem::create_directories(path);
    return path;
}

/// Writes the picture as `<name>.png` in screenshot_dir(fallback).
inline bool save_screenshot(const Image& picture, const std::string& name,
                            const char* fallback = "tarvik_menu_screens") {
    return picture.save_png_file((screenshot_dir(fallback) / (name + ".png")).string());
}

/// Keeps the picture as `<name>.png` in $TARVIK_KEEP_SCREENSHOTS when it is set.
inline void keep_screenshot(const Image& picture, const std::string& name) {
    if (const char* keep = std::getenv("TARVIK_KEEP_SCREENSHOTS")) {
        picture.save_png_file(std::string(keep) + "/" + name + ".png");
    }
}

/// The flat backdrop's colour, (0.62, 0.7, 0.62), in bytes.
inline constexpr int BACK_R = 158, BACK_G = 179, BACK_B = 158;

/// A view of `width` x `height` over a flat backdrop behind everything under `level`, and a
/// camera at (0, -120) so that it shows x -240..240 and y -255..15 at the default size.
inline Camera* stage_flat_backdrop(SceneGraph& graph, Node& level, int width, int height) {
    graph.extension<Viewport>().set_view_size(
        {static_cast<float>(width), static_cast<float>(height)});
    auto* back = level.add_new_child<ScreenLayer>();
    back->layer = -10;
    auto* sky = back->add_new_child<ColorRect>();
    sky->fill_view = true;
    sky->color = Color(0.62f, 0.7f, 0.62f, 1.0f);
    auto* camera = level.add_new_child<Camera>();
    camera->set_position({0.0f, -120.0f});
    camera->make_current();
    return camera;
}

/// The box of what breaks the flat backdrop within x0..x1, y0..y1.
inline PixelBox silhouette(const Image& picture, int x0, int y0, int x1, int y1) {
    return silhouette_box(picture, x0, y0, x1, y1, BACK_R, BACK_G, BACK_B);
}

}  // namespace tarvik::testing
