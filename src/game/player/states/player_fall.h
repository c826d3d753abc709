// PlayerFall: in the air without a jump's lift; it lands into a ground state.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerFall : public PlayerState {
    TARVIK_CLASS(PlayerFall, PlayerState)

public:
    PlayerFall() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
