// TankNetState: the mini tank's state after one step while an online client predicts it (its
// own soldier drives it). It travels in the server's acknowledgements as a dictionary of plain
// values with its two guns nested under "cannon" and "lob"; to_dictionary and from_dictionary
// are the one place its keys are written, and the keys, types and order are the wire's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/value_writer.h"
#include "engine/core/variant.h"
#include "game/core/layers.h"
#include "game/core/weapon_net_state.h"

namespace tarvik {

struct TankNetState {
    // A missing or unusable entry reads as these defaults: a fresh tank at the origin.
    Vector2 position;           ///< global, px
    Vector2 velocity;           ///< px/s
    bool on_floor = false;      ///< floor contact after the last slide move
    std::string state_name;     ///< "Empty", "Driving" or "Destroyed"; "" before the machine runs
    int facing = 1;             ///< 1 or -1; other values are read as their sign, 0 as 1
    double cannon_angle = 0.0;  ///< radians
    bool aim_detent = false;    ///< the barrel's stop at level is holding
    double coyote = 0.0;        ///< s of coyote time left
    double jump_buffer = 0.0;   ///< s of the jump buffer left
    double drop = 0.0;          ///< s of the drop-through left
    bool jump_cut_done = true;  ///< the jump cut was applied or is not due
    uint32_t collision_mask = Layers::SOLID;  ///< ONE_WAY is off during a drop-through
    /// The guns; none for a tank without that handler (an empty dictionary on the wire) and for
    /// an entry that is missing or empty, which leaves the gun as it is when applied.
    std::optional<WeaponNetState> cannon;
    std::optional<WeaponNetState> lob;

    Dictionary to_dictionary() const;
    /// The encoding of to_dictionary(), with `extra` entries after the wire's own (their count
    /// only: the caller writes them next), written without building the dictionary.
    void write_wire(ValueWriter& out, size_t extra = 0) const;
    /// `state` as typed fields; when `rejected` is given it gets the keys that were missing or
    /// unusable (and so took their defaults), joined by ", ", or "" when there were none.
    static TankNetState from_dictionary(const Dictionary& state, std::string* rejected = nullptr);
    /// The shot count of a gun, 0 for none: the seed index both sides must agree on.
    static int64_t shot_index_of(const std::optional<WeaponNetState>& gun) {
        return gun ? gun->shot_index : 0;
    }

    bool operator==(const TankNetState&) const = default;
};

}  // namespace tarvik
