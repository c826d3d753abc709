/*
 * Compares a rectangle with the camera frame in each physics step and sets the target's process
 * mode when the answer changes. is_on_frame() gives the answer, and _apply() turns it into a mode
 * and remembers it for the next comparison. The target is looked up at each switch, so a changed
 * target is picked up then.
 */
#include "game/level/screen_rect_enabler.h"

#include <algorithm>

#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"

namespace tarvik {

ScreenRectEnabler::ScreenRectEnabler() = default;

void ScreenRectEnabler::bind(ClassBuilder<ScreenRectEnabler>& b) {
    b.property("rect", &ScreenRectEnabler::rect)
        .property("margin", &ScreenRectEnabler::margin)
        .property("enable_node_path", &ScreenRectEnabler::target, &ScreenRectEnabler::set_target,
                  PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("enable_mode", &ScreenRectEnabler::_mode_value,
                  &ScreenRectEnabler::_set_mode_value);
}

void ScreenRectEnabler::_set_mode_value(int value) {
    // Keeps stored numbers inside the enum: 7 becomes 2 (WHEN_PAUSED) and -1 becomes 0 (INHERIT),
    // so the switch in _apply() has a case for each value set this way.
    enable_mode = static_cast<EnableMode>(std::clamp(value, 0, 2));
}

Node* ScreenRectEnabler::target() const {
    Node* node = _target.get();
    return node ? node : parent();
}

bool ScreenRectEnabler::is_on_frame() const {
    CameraFrame* frame = _frame.get();
    // The frame found last time is reused until it is gone or has left the tree, which saves a
    // search in each step.
    if (!frame || !frame->is_inside_tree()) {
        frame = graph() ? CameraFrame::find(*graph()) : nullptr;
        _frame = frame;
    }
    if (!frame) return true;
    const Rect2 view = frame->rect().grown(static_cast<float>(margin));
    const Transform2D& to_world = global_transform();
    // The rectangle's corners in world space, boxed.
    const Vector2 corners[] = {rect.position,
                               {rect.end().x, rect.position.y},
                               rect.end(),
                               {rect.position.x, rect.end().y}};
    // Both bounds start from a real corner rather than zero, which would stretch the box to the
    // world origin. Boxing all four corners covers rotation: the default 20 by 20 rectangle turned
    // by 45 degrees gives a box about 28.3 wide, so it can count as on the frame slightly early.
    Vector2 low = to_world.xform(corners[0]);
    Vector2 high = low;
    for (const Vector2& c : corners) {
        const Vector2 at = to_world.xform(c);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    // Touching edges do not count.
    return low.x < view.end().x && high.x > view.position.x && low.y < view.end().y &&
           high.y > view.position.y;
}

void ScreenRectEnabler::_ready() {
    // Its own processing must not follow the target it switches off.
    set_process_mode(ProcessMode::PAUSABLE);
    set_physics_process(true);
    // Applied at once, so the target does not wait for the first physics step to get its mode.
    _apply(is_on_frame());
}

void ScreenRectEnabler::_physics_process(double /*delta*/) {
    const bool on = is_on_frame();
    // The mode is written on a change, not in each step. An enable_mode altered while the target
    // is on therefore takes hold the next time it is switched on.
    if (!_has_applied || on != _applied) _apply(on);
}

void ScreenRectEnabler::_apply(bool on) {
    _has_applied = true;
    _applied = on;
    Node* node = target();
    if (!node) return;
    if (!on) {
        node->set_process_mode(ProcessMode::DISABLED);
        return;
    }
    switch (enable_mode) {
        case EnableMode::ALWAYS:
            node->set_process_mode(ProcessMode::ALWAYS);
            break;
        case EnableMode::WHEN_PAUSED:
            node->set_process_mode(ProcessMode::WHEN_PAUSED);
            break;
        case EnableMode::INHERIT:
            node->set_process_mode(ProcessMode::INHERIT);
            break;
    }
}

}  // namespace tarvik
