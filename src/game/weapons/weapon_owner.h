// WeaponOwner: what the knife and the grenade thrower need of the body that carries them, so
// that they work for any body (the soldier now; a tank or an enemy later) without knowing its
// class. The owner steps them itself, in its own step, in the order it fires them.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/core_fwd.h"
#include "game/weapons/weapons_fwd.h"

namespace tarvik {

class WeaponOwner {
public:
    virtual ~WeaponOwner() = default;

    /// The player slot that gets the credit (-1 for none).
    virtual int weapon_slot() const = 0;
    /// 1 facing right, -1 facing left.
    virtual int weapon_facing() const = 0;
    /// Crouching or prone: the knife and the hand sit lower.
    virtual bool is_low() const = 0;
    /// Aiming up or up-forward: a grenade goes out steeper.
    virtual bool aims_up() const = 0;
    /// The body's origin (its feet), global px.
    virtual Vector2 weapon_origin() const = 0;
    /// The body's velocity, px/s; a thrown grenade keeps part of it.
    virtual Vector2 carried_velocity() const = 0;
    /// Alive and taking input: false keeps every weapon of the body still.
    virtual bool can_attack() const = 0;
    /// This step's input frame; null without one.
    virtual const PlayerInput* weapon_input() const = 0;
    /// The gun the knife keeps silent while it strikes; null without one.
    virtual WeaponHandler* gun() const = 0;
};

}  // namespace tarvik
