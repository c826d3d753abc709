/*
 * Keeps the camera on the camera frame's centre and gives it a screen shaker.
 */
#include "game/level/forward_camera.h"

#include <memory>

#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/fx/shaker.h"

namespace tarvik {

ForwardCamera::ForwardCamera() {
    set_physics_process_priority(STEP_PRIORITY);
}

void ForwardCamera::_ready() {
    make_current();
    // A "Shaker" child already in the scene is kept with its own settings.
    if (!get_node("Shaker")) {
        // Set up before it joins, since it connects to the shake signal when ready.
        auto shaker = std::make_unique<Shaker>();
        shaker->set_name("Shaker");
        shaker->set_target(this);
        shaker->listen_screen_shake = true;
        add_child(std::move(shaker));
    }
    set_physics_process(true);
}

void ForwardCamera::_physics_process(double /*delta*/) {
    CameraFrame* frame = _frame.get();
    // The frame is remembered between steps and looked up again once it is gone or out of the
    // tree; with none found, the camera stays put.
    if (!frame || !frame->is_inside_tree()) {
        frame = graph() ? CameraFrame::find(*graph()) : nullptr;
        _frame = frame;
    }
    if (frame) set_global_position(frame->center());
}

}  // namespace tarvik
