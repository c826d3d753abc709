// ArenaBossDeadState: the arena boss's destruction: blasts all over the hull while it trembles
// and sinks for `duration`, then a last burst, the score and the defeat notice, and a fade out.
// Everything it schedules is its own step or a tween bound to the boss, so a boss freed
// during the sequence leaves nothing behind.
#pragma once

#include "engine/core/math_types.h"
#include "game/bosses/arena_boss_state.h"

namespace tarvik {

class ArenaBossDeadState : public ArenaBossState {
    TARVIK_CLASS(ArenaBossDeadState, ArenaBossState)

public:
    static constexpr int FINAL_BLASTS = 4;
    static constexpr double FADE_TIME = 0.6;

    ArenaBossDeadState() = default;
    static void bind(ClassBuilder<ArenaBossDeadState>& b);

    double duration = 2.6;
    double blast_interval = 0.16;
    /// Relative to the boss's feet.
    Rect2 blast_area{-40.0f, -60.0f, 80.0f, 60.0f};
    double sink_distance = 24.0;
    double final_shake = 7.0;
    double final_hit_stop = 0.12;

    bool is_finished() const { return _finished; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    void _finish();

    double _blast_left = 0.0;
    float _death_y = 0.0f;
    bool _finished = false;
};

}  // namespace tarvik
