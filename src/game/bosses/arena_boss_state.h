// ArenaBossState: the base of every arena boss's states; its actor is the boss, and `timer`
// counts the state's seconds down at the game's time scale.
#pragma once

#include "game/bosses/bosses_fwd.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"  // State::machine() needs the full type

namespace tarvik {

class ArenaBossState : public State {
    TARVIK_CLASS(ArenaBossState, State)

public:
    /// s: a timer this close to 0 has run out, so that a sum of 1/60 s steps ends a time of
    /// whole steps on the step it should.
    static constexpr double TIME_EPSILON = 1e-6;

    ArenaBossState() = default;

    ArenaBoss* boss() const;
    double timer = 0.0;
    /// Takes `delta` off the timer; true once it has run out (and on every later call).
    bool tick(double delta);
};

}  // namespace tarvik
