// PlayerJump: rising from a ground or an air jump; letting go of jump cuts the rise once.
#pragma once

#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerJump : public PlayerState {
    TARVIK_CLASS(PlayerJump, PlayerState)

public:
    PlayerJump() = default;
    static void bind(ClassBuilder<PlayerJump>& b);

    /// The rise was cut during this stay (cleared on every entry, an air jump included).
    bool cut_done = false;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
