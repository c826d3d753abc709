/*
 * Presses the local player's move, fire and jump actions on every physics step, timing the jump by
 * a clock summed from the step deltas, and releases all three when the node leaves the tree.
 */
#include "game/net/net_autopilot.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

constexpr const char* MOVE = "move_right";
constexpr const char* FIRE = "fire";
constexpr const char* JUMP = "jump";

}  // namespace

NetAutopilot::NetAutopilot() : Node("NetAutopilot") {
    set_process_mode(ProcessMode::ALWAYS);
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_physics_process(true);
}

void NetAutopilot::bind(ClassBuilder<NetAutopilot>& b) {
    b.property("jump_period", &NetAutopilot::jump_period)
        .property("jump_hold", &NetAutopilot::jump_hold);
}

bool NetAutopilot::holds_jump_at(double seconds) const {
    // Written as a negated test so that NaN is turned away along with zero and negative periods.
    if (!(jump_period > 0.0)) return false;
    // With 1.3 and 0.25, second 1.4 leaves about 0.1 and holds jump; second 1.6 leaves about 0.3
    // and does not.
    return std::fmod(seconds, jump_period) < jump_hold;
}

void NetAutopilot::_enter_tree() {
    elapsed = 0.0;
}

void NetAutopilot::_physics_process(double delta) {
    SceneGraph* g = graph();
    if (g == nullptr) return;
    elapsed += delta;
    Input& input = Input::of(*g);
    input.action_press(MOVE);
    input.action_press(FIRE);
    if (holds_jump_at(elapsed)) {
        input.action_press(JUMP);
    } else {
        input.action_release(JUMP);
    }
}

void NetAutopilot::_exit_tree() {
    SceneGraph* g = graph();
    if (g == nullptr) return;
    Input& input = Input::of(*g);
    for (const char* action : {MOVE, FIRE, JUMP}) input.action_release(action);
}

}  // namespace tarvik
