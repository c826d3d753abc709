// PlayerProne: lying flat without moving; a held direction still turns the body.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerProne : public PlayerState {
    TARVIK_CLASS(PlayerProne, PlayerState)

public:
    PlayerProne() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
