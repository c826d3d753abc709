// PlayerState: the base of the soldier's movement states. It gives every state its Player and
// the shared steps: the ground step, the air step and the choice of state on landing.
#pragma once

#include <string>

#include "game/core/state.h"
#include "game/core/state_machine.h"  // State's inline accessors need the complete machine

namespace tarvik {

class Player;

class PlayerState : public State {
    TARVIK_CLASS(PlayerState, State)

public:
    /// Below this size a horizontal axis is no direction for movement and state changes.
    static constexpr double AXIS_THRESHOLD = 0.01;

    PlayerState() = default;

    /// The machine's actor as a Player; null before start-up or under another actor.
    Player* player() const;

protected:
    /// Gravity, a horizontal step toward `speed`, a ground jump and the slide move. True when
    /// it already chose the next state ("Jump" or "Fall").
    bool ground_step(double delta, double speed);
    /// Gravity, a horizontal step in the air, a ground or an air jump and the slide move. True
    /// when it already chose the next state ("Jump" or a landing).
    bool air_step(double delta);
    /// The ground state that follows a landing, from the low-stance wish and the axis.
    void land();
    void go(const std::string& state_name);
    /// The move axis is a direction (above the threshold in size).
    bool has_direction() const;
    /// The move axis is below the threshold in size.
    bool lacks_direction() const;
};

}  // namespace tarvik
