/*
 * Keeps the viewport and its cameras agreed on which camera is current, and works out the world
 * rectangle a camera shows. The viewport holds a pointer and each camera a flag, and set_current
 * updates both. Entering the tree turns a stored flag into a claim on the viewport, and leaving it
 * withdraws that claim.
 */
#include "engine/render/camera.h"

#include "engine/render/viewport.h"

namespace tarvik {

Camera::Camera() = default;

void Camera::bind(ClassBuilder<Camera>& b) {
    b.property("current", &Camera::is_current, &Camera::set_current)
        .property("offset", &Camera::offset, &Camera::set_offset)
        .property("limit_left", &Camera::limit_left)
        .property("limit_top", &Camera::limit_top)
        .property("limit_right", &Camera::limit_right)
        .property("limit_bottom", &Camera::limit_bottom);
}

void Camera::set_current(bool current) {
    _current = current;
    // Outside a graph there is no viewport to tell, so only the flag is stored and _enter_tree
    // applies it later.
    if (!is_inside_tree()) return;
    Viewport& viewport = graph()->extension<Viewport>();
    if (current) {
        Camera* previous = viewport.current_camera();
        if (previous != nullptr && previous != this) previous->_current = false;
        viewport.set_current_camera(this);
    } else if (viewport.current_camera() == this) {
        viewport.set_current_camera(nullptr);
    }
}

Rect2 Camera::view_rect(Vector2 view_size) const {
    Vector2 origin = global_position() - view_size * 0.5f;
    // Right and bottom first, so that when the limits are narrower than the view the left and
    // top limits win and the level's start stays in view.
    const float right = static_cast<float>(limit_right), bottom = static_cast<float>(limit_bottom);
    if (origin.x + view_size.x > right) origin.x = right - view_size.x;
    if (origin.y + view_size.y > bottom) origin.y = bottom - view_size.y;
    // With limits 0 to 300 and a view 480 wide, the right limit first gives 300 - 480 = -180, then
    // this raises it to 0.
    if (origin.x < static_cast<float>(limit_left)) origin.x = static_cast<float>(limit_left);
    if (origin.y < static_cast<float>(limit_top)) origin.y = static_cast<float>(limit_top);
    return {origin + _offset, view_size};
}

Rect2 Camera::view_rect() const {
    const Vector2 size =
        is_inside_tree() ? graph()->extension<Viewport>().view_size() : Viewport::DEFAULT_VIEW_SIZE;
    return view_rect(size);
}

void Camera::_enter_tree() {
    if (_current) set_current(true);
}

void Camera::_exit_tree() {
    Viewport& viewport = graph()->extension<Viewport>();
    // The flag stays set, so this camera becomes current again if it re-enters the tree.
    if (viewport.current_camera() == this) viewport.set_current_camera(nullptr);
}

}  // namespace tarvik
