/*
 * Measures every frame how far the shared camera frame falls short of the view on each side and
 * paints those strips. update_widths turns the frame's world rectangle into two whole-pixel
 * widths, and _draw_control paints from them alone. The widths are measured in the view but drawn
 * from this control's own edges, so the control has to span the whole view.
 */
#include "game/ui/hud/frame_bands.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"

namespace tarvik {

FrameBands::FrameBands() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void FrameBands::bind(ClassBuilder<FrameBands>& b) {
    b.property("band_color", &FrameBands::band_color)
        .property("edge_color", &FrameBands::edge_color);
}

void FrameBands::_ready() {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_process(true);
    update_widths();
}

void FrameBands::_process(double /*delta*/) {
    update_widths();
}

void FrameBands::update_widths() {
    int left = 0;
    int right = 0;
    SceneGraph* tree = graph();
    const CameraFrame* frame = tree != nullptr ? CameraFrame::find(*tree) : nullptr;
    if (frame != nullptr) {
        const Viewport& view = tree->extension<Viewport>();
        const Transform2D to_screen = view.world_transform();
        const Rect2 world = frame->rect();
        // Both widths round down, so a band does not cover a pixel the frame touches. In a view
        // 640 wide with the frame from 40.6 to 600.2, left is 40 and right is 640 - 601 = 39.
        const float screen_left = to_screen.xform(world.position).x;
        const float screen_right = to_screen.xform(world.end()).x;
        const float width = view.view_size().x;
        // Less than a whole pixel outside the frame is no band.
        if (screen_left >= 1.0f) left = static_cast<int>(std::floor(screen_left));
        if (width - screen_right >= 1.0f) {
            right = static_cast<int>(width - std::ceil(screen_right));
        }
    }
    _left = left;
    _right = right;
}

void FrameBands::_draw_control(Canvas& canvas) {
    const float height = size().y;
    const float width = size().x;
    if (_left > 0) {
        const auto w = static_cast<float>(_left);
        canvas.draw_rect(Rect2({0.0f, 0.0f}, {w, height}), band_color);
        // The edge line is the band's innermost pixel column, drawn over the band.
        canvas.draw_rect(Rect2({w - 1.0f, 0.0f}, {1.0f, height}), edge_color);
    }
    if (_right > 0) {
        const auto w = static_cast<float>(_right);
        canvas.draw_rect(Rect2({width - w, 0.0f}, {w, height}), band_color);
        canvas.draw_rect(Rect2({width - w, 0.0f}, {1.0f, height}), edge_color);
    }
}

}  // namespace tarvik
