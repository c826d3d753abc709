// SwampCreatureLunge: sinks out of reach, burrows under bubbles to the player's x (kept within
// its roam), bursts up with a hop and holds, once or more per attack by phase. From the start
// of a sink until it rises it can neither be hurt nor hurt.
#pragma once

#include "game/bosses/swamp_creature_state.h"

namespace tarvik {

class SwampCreatureLunge : public SwampCreatureState {
    TARVIK_CLASS(SwampCreatureLunge, SwampCreatureState)

public:
    enum class Step { SINK, BURROW, RISE, HOLD };

    SwampCreatureLunge() = default;
    static void bind(ClassBuilder<SwampCreatureLunge>& b);

    double hold_time = 0.5;

    Step step() const { return _step; }
    int lunges_left() const { return _lunges_left; }
    float target_x() const { return _target_x; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    void _begin_sink();
    void _burrow(double delta);

    Step _step = Step::SINK;
    int _lunges_left = 0;
    float _target_x = 0.0f;
};

}  // namespace tarvik
