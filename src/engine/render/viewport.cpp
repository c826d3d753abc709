/*
 * Derives the visible part of the world from the current camera, or from the world origin without
 * one, and collects the scene's draw list for it.
 */
#include "engine/render/viewport.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace tarvik {

void Viewport::set_view_size(Vector2 size) {
    // Written as a negation so that NaN is refused too.
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        Log::error("Viewport: view size %gx%g is too small", static_cast<double>(size.x),
                   static_cast<double>(size.y));
        return;
    }
    _view_size = size;
}

Camera* Viewport::current_camera() const {
    // Looked up by id on each call instead of keeping a pointer; id 0 stands for no camera.
    return dynamic_cast<Camera*>(ObjectDB::get(_camera_id));
}

void Viewport::set_current_camera(Camera* camera) {
    _camera_id = camera != nullptr ? camera->instance_id() : 0;
}

Vector2 Viewport::view_origin() const {
    const Camera* camera = current_camera();
    return camera != nullptr ? camera->view_rect(_view_size).position : Vector2{};
}

Transform2D Viewport::world_transform() const {
    // With the view origin at (100, 50), world point (120, 60) maps to (20, 10).
    return {{1.0f, 0.0f}, {0.0f, 1.0f}, -view_origin()};
}

const DrawList& Viewport::collect_draw_list() {
    _collector.collect(_graph.root(), world_transform(), view_origin(), _draw_list);
    return _draw_list;
}

}  // namespace tarvik
