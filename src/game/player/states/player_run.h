// PlayerRun: running on the ground at full speed; down crouch-walks, no direction stands.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerRun : public PlayerState {
    TARVIK_CLASS(PlayerRun, PlayerState)

public:
    PlayerRun() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
