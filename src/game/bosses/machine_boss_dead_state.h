// MachineBossDeadState: the machine boss's death: a chain of harmless blasts over its hull
// while the drawing darkens and sinks, then one large final blast; the drawing is hidden and
// boss_defeated goes out. The boss node stays, invisible and inert.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/bosses/machine_boss_state.h"
#include "game/core/ticks.h"

namespace tarvik {

class MachineBossDeadState : public MachineBossState {
    TARVIK_CLASS(MachineBossDeadState, MachineBossState)

public:
    static constexpr float MIN_BLAST_RADIUS = 10.0f;
    static constexpr float MAX_BLAST_RADIUS = 22.0f;
    static constexpr Color WRECK_COLOR{0.3f, 0.25f, 0.25f, 1.0f};

    MachineBossDeadState() = default;
    static void bind(ClassBuilder<MachineBossDeadState>& b);

    /// s from the killing hit to boss_defeated.
    double duration = 2.8;
    double blast_interval = 0.14;
    /// Where the chain's blasts go off, relative to the boss; its centre takes the final one.
    Rect2 blast_area{-60.0f, -100.0f, 120.0f, 100.0f};
    double final_radius = 48.0;
    /// px the drawing sinks.
    double sink_distance = 12.0;

    bool is_done() const { return _done; }
    double elapsed() const { return _elapsed.seconds(); }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    void _chain_blast(MachineBoss& owner);
    void _finish(MachineBoss& owner);

    Stopwatch _elapsed;
    Countdown _next_blast;
    bool _done = false;
};

}  // namespace tarvik
