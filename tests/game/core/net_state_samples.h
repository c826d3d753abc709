// Sample acknowledged states shared by the tests of their dictionary and wire forms.
#pragma once

#include "game/core/damage.h"
#include "game/core/layers.h"
#include "game/core/player_net_state.h"

namespace tarvik::samples {

/// A soldier's state in which every field differs from its default.
inline PlayerNetState busy_player_state() {
    PlayerNetState s;
    s.position = {120.5f, -33.25f};
    s.velocity = {-61.0f, 212.0f};
    s.on_floor = true;
    s.state_name = "CrouchWalk";
    s.cut_done = true;
    s.death_type = Damage::Type::EXPLOSION;
    s.coyote = 0.05;
    s.jump_buffer = 1.0 / 60.0;
    s.drop = 0.2;
    s.mask = Layers::WORLD;
    s.stance = 1;
    s.air_jumps = 0;
    s.armor = 2;
    s.facing = -1;
    s.aim_raw = -0.785;
    s.invincible = 1.25;
    s.input_enabled = false;
    s.driving = true;
    s.frame_clamps = 4;
    s.gun = {"resources/weapons/shotgun", 7, -0.004, 0.5, 0.25, 31};
    return s;
}

}  // namespace tarvik::samples
