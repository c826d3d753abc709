// PlayerCrouchWalk: walking low and slowly; it stands up again only where standing fits.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerCrouchWalk : public PlayerState {
    TARVIK_CLASS(PlayerCrouchWalk, PlayerState)

public:
    PlayerCrouchWalk() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
