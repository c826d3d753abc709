// TankAdvance: the tank rolls toward a seen player until it stands at its preferred distance,
// never over a ledge or into a wall, with its barrel at rest, and aims once its cooldown is
// over and the player is within firing distance.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/tank_state.h"

namespace tarvik {

class TankAdvance : public TankState {
    TARVIK_CLASS(TankAdvance, TankState)

public:
    static constexpr double DEFAULT_COOLDOWN = 0.6;
    static constexpr double BRAKE = 200.0;             ///< px/s²
    static constexpr double REST_TURN_DEGREES = 40.0;  ///< per s
    static constexpr int TRACK_JIGGLE_MS = 80;

    TankAdvance() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    void _jiggle_tracks();

    Countdown _cooldown;
    float _tracks_rest_y = 0.0f;
    bool _tracks_known = false;
    /// The tracks jiggle on every step of the advance.
    KeptNode<Transformable> _tracks;
};

}  // namespace tarvik
