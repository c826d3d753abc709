// PlayerAim: where the soldier's gun points and how it fires. Five directions, chosen from the
// stick, the stance and the floor; the angle turns toward the chosen one at the weapon's rate
// (faster in the air, at once without a weapon) and is shown snapped to the weapon's steps.
// Held fire leaves from the muzzle, and a level or rising shot may pass over low cover ahead;
// each shot kicks the gun back, and it returns at its own speed.
#pragma once

#include "engine/core/math_types.h"

namespace tarvik {

class Player;
class Transformable;
class WeaponData;

class PlayerAim {
public:
    enum class Direction { FORWARD, UP, DOWN, UP_FORWARD, DOWN_FORWARD };

    explicit PlayerAim(Player& body) : _body(body) {}
    PlayerAim(const PlayerAim&) = delete;
    PlayerAim& operator=(const PlayerAim&) = delete;

    // --- Settings ---
    double gun_recoil_return_speed = 40.0;  ///< px/s
    double air_aim_turn_multiplier = 3.0;
    /// Low cover: how far ahead of the body its front edge may be found, how far a level shot
    /// scans for the far side, and the widest cover a rising shot passes over, px.
    double low_cover_reach = 6.0;
    double low_cover_scan_distance = 480.0;
    double low_cover_max_width = 80.0;

    // --- Children, found at start-up (null when the scene lacks them) ---
    Transformable* gun_pivot = nullptr;  ///< "Visual/Torso/GunPivot"
    Transformable* muzzle = nullptr;     ///< "Visual/Torso/GunPivot/Muzzle"

    void find_parts();

    static double angle_of(Direction value);
    /// `value` snapped to the nearest multiple of `step` (half-way goes up); `value` at step 0.
    static double snap_angle(double value, double step);

    Direction current() const { return _direction; }
    bool is_up() const {
        return _direction == Direction::UP || _direction == Direction::UP_FORWARD;
    }
    /// The unit vector of the shown angle, mirrored by the facing.
    Vector2 direction() const;
    /// The unsnapped angle, radians (a peer's state carries it).
    double raw_angle() const { return _raw_angle; }
    /// The angle shot and shown, radians.
    double angle() const { return _angle; }
    /// A peer's unsnapped angle; the shown one follows at the next update.
    void set_raw_angle(double radians) { _raw_angle = radians; }
    /// Level again at once (a respawn).
    void reset() { _raw_angle = _angle = 0.0; }

    /// Chooses the direction, turns and snaps the angle and poses the gun and the torso.
    void update(double delta);
    /// One shot attempt while fire is held.
    void fire();
    /// The x up to which a shot along `direction` may fly through WORLD (low cover); NaN if not.
    double low_cover_far_edge(Vector2 direction);
    /// The gun's kick for a shot of `weapon` along `direction`.
    void kick(const WeaponData* weapon, Vector2 direction);
    void return_gun(double delta);

private:
    Player& _body;
    Direction _direction = Direction::FORWARD;
    double _raw_angle = 0.0;
    double _angle = 0.0;
    Vector2 _gun_rest_position;
};

}  // namespace tarvik
