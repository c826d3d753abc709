// PlayerBody: what code below the player needs of the soldier node of a slot: the lookups ask
// whether it lives, the camera frame regroups, clamps and counts it. The player class
// implements it; Players finds such nodes in the groups "player" and "player_slot_<n>".
#pragma once

#include "engine/core/math_types.h"

namespace tarvik {

class PlayerBody {
public:
    virtual ~PlayerBody() = default;
    virtual bool is_alive() const = 0;
    /// False while the body takes no input of its own (dead, or driving the tank).
    virtual bool takes_input() const { return true; }
    /// Where the body last stood on safe ground; a regrouped partner is brought there.
    virtual Vector2 safe_position() const { return {}; }
    /// How long the body is invincible after a respawn.
    virtual double respawn_invincibility_time() const { return 0.0; }
    virtual void start_invincibility(double /*duration*/) {}
    /// The frame moved the body back inside; peers compare the count.
    virtual void count_frame_clamp() {}
    /// True while a client predicts this body.
    virtual bool is_predicted() const { return false; }
};

}  // namespace tarvik
