// GrenadeThrower: the player's hand-grenade arm, a child "GrenadeThrower" of the player. On a
// fresh press of the grenade button it spends one of the slot's grenades and throws the
// record's grenade scene forward and upward from the player's hand, with part of the player's
// run speed. Throws happen only on the authority; the cooldown runs everywhere.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class Player;
class WeaponData;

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

    /// One throw attempt; true when a grenade was thrown. A press without grenades left only
    /// sounds and leaves the cooldown alone.
    bool throw_grenade();
    /// Where the grenade leaves the hand: the stance's offset, mirrored by facing.
    Vector2 release_point(const Player& p) const;
    /// Forward and upward by the aim, unit length.
    Vector2 throw_direction(const Player& p) const;

    double cooldown_left() const { return _cooldown; }
    Player* player() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _prewarm() const;
    /// Takes a grenade from the pools and launches it; null (after an error line) when the
    /// record's scene is not a shot.
    Node* _launch_grenade(const Player& p) const;
    void _play(const std::string& key) const;

    Ref<Player> _player;
    double _cooldown = 0.0;
};

}  // namespace tarvik
