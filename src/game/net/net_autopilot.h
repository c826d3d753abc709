// NetAutopilot: drives the local player of a test client by itself, so scripted runs play
// without anyone at the keys. It runs right and fires all the time and holds jump for
// `jump_hold` seconds of every `jump_period`. It steps before Net (whose step samples the
// input actions), so what it presses counts in the same step, and it runs while paused.
#pragma once

#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetAutopilot : public Node {
    TARVIK_CLASS(NetAutopilot, Node)

public:
    static constexpr int PHYSICS_PRIORITY = -2000;

    NetAutopilot();
    static void bind(ClassBuilder<NetAutopilot>& b);

    double jump_period = 1.3;
    double jump_hold = 0.25;
    /// Seconds of physics steps since it entered the tree.
    double elapsed = 0.0;

    /// Whether jump is held at `seconds` after the start.
    bool holds_jump_at(double seconds) const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double delta) override;
};

}  // namespace tarvik
