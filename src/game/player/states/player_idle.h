// PlayerIdle: standing still on the ground; down lies prone, a direction runs.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerIdle : public PlayerState {
    TARVIK_CLASS(PlayerIdle, PlayerState)

public:
    PlayerIdle() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
