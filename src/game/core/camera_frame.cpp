#include "game/core/camera_frame.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

CameraFrame::CameraFrame() {
    add_to_group(GROUP);
}

void CameraFrame::bind(ClassBuilder<CameraFrame>& b) {
    b.property("rect", &CameraFrame::rect, &CameraFrame::set_rect);
}

CameraFrame* CameraFrame::find(const SceneGraph& tree) {
    return dynamic_cast<CameraFrame*>(tree.first_node_in_group(GROUP));
}

Rect2 CameraFrame::rect() const {
    const Camera* camera = _camera.get();
    if (camera == nullptr) return _rect;
    const Rect2 view = camera->view_rect();
    _rect = {view.position - camera->offset(), view.size};
    return _rect;
}

void CameraFrame::set_rect(Rect2 rect) {
    _camera = nullptr;
    _rect = rect;
}

void CameraFrame::follow_camera(Camera* camera) {
    if (camera == nullptr) rect();  // keeps the last view
    _camera = camera;
}

bool CameraFrame::is_following_camera() const {
    return _camera.get() != nullptr;
}

}  // namespace tarvik
