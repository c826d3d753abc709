// SoldierPatrol: walks to and fro around the spawn point; on sight of a player it panics,
// warns (player in the attack box) or walks toward the player.
#pragma once

#include "game/enemies/soldier_state.h"

namespace tarvik {

class SoldierPatrol : public SoldierState {
    TARVIK_CLASS(SoldierPatrol, SoldierState)

public:
    SoldierPatrol() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
