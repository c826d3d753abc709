// GrenadeThrower: the player's hand-grenade arm, a child "GrenadeThrower" of its owner (a
// WeaponOwner), stepped by the owner after its gun. On a fresh press of the grenade button it
// spends one of the slot's grenades and throws the record's grenade scene forward and upward
// from the owner's hand, with part of the owner's run speed. Throws happen only on the
// authority; the cooldown runs everywhere.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"
#include "game/weapons/weapons_fwd.h"

namespace tarvik {

class GrenadeThrower : public Node {
    TARVIK_CLASS(GrenadeThrower, Node)

public:
    GrenadeThrower();
    ~GrenadeThrower() override;
    static void bind(ClassBuilder<GrenadeThrower>& b);

    std::shared_ptr<WeaponData> grenade_weapon;
    double throw_angle_degrees = 38.0;
    double throw_angle_up_degrees = 70.0;
    Vector2 throw_offset{6.0f, -34.0f};
    Vector2 throw_offset_crouching{6.0f, -20.0f};
    double inherit_velocity = 0.5;
    double cooldown = 0.3;
    std::string throw_sound_key = "grenade_throw";
    std::string empty_sound_key = "grenade_empty";
    int prewarm_count = 4;

    /// The owner's call, after its gun in the same step: the cooldown, and a throw on a fresh
    /// press of the grenade button. `replay` for a prediction replay: a throw is counted (its
    /// cooldown) but spends, spawns, sounds and signals nothing.
    void step(double delta, bool replay = false);
    /// One throw attempt; true when a grenade was thrown. A press without grenades left only
    /// sounds and leaves the cooldown alone.
    bool throw_grenade();
    /// Where the grenade leaves the hand: the stance's offset, mirrored by facing.
    Vector2 release_point(const WeaponOwner& o) const;
    /// Forward and upward by the aim, unit length.
    Vector2 throw_direction(const WeaponOwner& o) const;

    double cooldown_left() const { return _cooldown.seconds_left(); }
    /// The parent when it is a WeaponOwner; else null.
    WeaponOwner* owner() const;

protected:
    void _ready() override;

private:
    void _prewarm() const;
    /// Takes a grenade from the pools and launches it; null (after an error line) when the
    /// record's scene is not a shot.
    Node* _launch_grenade(const WeaponOwner& o) const;
    void _play(const std::string& key) const;

    Ref<Node> _owner;
    Countdown _cooldown;
    bool _muted = false;
};

}  // namespace tarvik
