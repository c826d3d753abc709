// TurretTelegraph: the charge: the turret faces the player and swings its barrel to the start
// of its sweep under the warning sign; the charge lasts at least the telegraph time and until
// the barrel is there. It remembers, for the turret's whole life, which way the next sweep runs.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/turret_state.h"

namespace tarvik {

class TurretTelegraph : public TurretState {
    TARVIK_CLASS(TurretTelegraph, TurretState)

public:
    TurretTelegraph() = default;
    static void bind(ClassBuilder<TurretTelegraph>& b);

    /// The next sweep runs from sweep_to_degrees back to sweep_from_degrees.
    bool reverse_next = false;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

    double start_degrees() const { return _start; }

private:
    Countdown _time_left;
    double _start = 0.0;
};

}  // namespace tarvik
