// PlayerNetState: the soldier's state after one step, everything an online client's prediction
// needs to resume the simulation exactly and to compare it with the room server's. It travels
// in the server's acknowledgements as a dictionary of plain values, its gun's entries merged
// in; to_dictionary and from_dictionary are the one place its keys are written, and the keys,
// their types and their order are the wire's, which every release of the game shares.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/value_writer.h"
#include "engine/core/variant.h"
#include "game/core/damage.h"
#include "game/core/layers.h"
#include "game/core/weapon_net_state.h"

namespace tarvik {

struct PlayerNetState {
    /// The name of the movement state of a dead soldier.
    static constexpr const char* DEAD = "Dead";

    // A missing or unusable entry reads as these defaults: a fresh soldier standing at the
    // origin, which is also what from_dictionary gives for an empty dictionary.
    Vector2 position;        ///< global, px
    Vector2 velocity;        ///< px/s
    bool on_floor = false;   ///< the floor flag of the last slide move
    std::string state_name;  ///< the movement state ("Idle", "Run", ... "Dead"); "" for none
    bool cut_done = false;   ///< the Jump state's jump cut is spent
    Damage::Type death_type = Damage::Type::BULLET;  ///< the Dead state's; a shot if unknown
    double coyote = 0.0;                             ///< s of coyote time left
    double jump_buffer = 0.0;                        ///< s of the jump buffer left
    double drop = 0.0;                               ///< s of the drop-through left
    uint32_t mask = Layers::SOLID;                   ///< the body's collision mask
    int stance = 0;     ///< 0 standing, 1 crouching, 2 prone; others are clamped
    int air_jumps = 1;  ///< air jumps left
    int armor = 0;
    int facing = 1;           ///< 1 or -1; other values are read as their sign, 0 as 1
    double aim_raw = 0.0;     ///< the unsnapped aim angle, radians
    double invincible = 0.0;  ///< s of invincibility left; 0 when not invincible
    bool input_enabled = true;
    bool driving = false;  ///< seated in a vehicle, so the body's own step is off
    int frame_clamps = 0;  ///< times the camera frame pushed the body back inside
    WeaponNetState gun;

    bool is_dead() const { return state_name == DEAD; }

    Dictionary to_dictionary() const;
    /// The encoding of to_dictionary(), with `extra` entries after the wire's own (their count
    /// only: the caller writes them next), written without building the dictionary.
    void write_wire(ValueWriter& out, size_t extra = 0) const;
    /// `state` as typed fields; when `rejected` is given it gets the keys that were missing or
    /// unusable (and so took their defaults), joined by ", ", or "" when there were none.
    static PlayerNetState from_dictionary(const Dictionary& state, std::string* rejected = nullptr);

    bool operator==(const PlayerNetState&) const = default;
};

}  // namespace tarvik
