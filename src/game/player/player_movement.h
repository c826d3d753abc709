// PlayerMovement: how the soldier runs and jumps. Gravity (stronger on the way down) up to the
// fall cap, acceleration or friction toward the stick's speed, a ground jump that coyote time
// and a jump buffer forgive, one air jump, drop-through from one-way floors and the probes for
// the ground below. Its settings are the Player's properties by name; its timers count fixed
// steps, so every peer ends them on the same one.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/ticks.h"

namespace tarvik {

class Player;

class PlayerMovement {
public:
    explicit PlayerMovement(Player& body) : _body(body) {}
    PlayerMovement(const PlayerMovement&) = delete;
    PlayerMovement& operator=(const PlayerMovement&) = delete;

    // --- Settings ---
    double run_speed = 125.0;
    double crouch_speed = 52.0;
    double ground_acceleration = 1265.0;  ///< px/s²
    double ground_friction = 1610.0;      ///< px/s², without a direction on the stick
    double air_acceleration = 920.0;      ///< px/s²
    double jump_velocity = -362.0;        ///< px/s
    double gravity = 1125.0;              ///< px/s²
    double fall_gravity_multiplier = 1.3;
    double jump_cut_multiplier = 0.45;  ///< of the rise left when jump is let go early
    double max_fall_speed = 525.0;
    double coyote_time = 0.1;
    double jump_buffer_time = 0.12;
    double drop_through_time = 0.25;
    int max_air_jumps = 1;
    double air_jump_velocity = -300.0;  ///< px/s
    /// How far to each side of the feet the ground must be WORLD to count as safe.
    double safe_ground_margin = 14.0;

    /// The step's start, before the state moves the body: the timers run (a drop-through
    /// that ends gives ONE_WAY back) and a fresh jump press fills the buffer.
    void begin_step(double delta);
    /// After the state's move: on the floor coyote time and the air jumps refill, and safe
    /// ground is remembered as the place to respawn after a fall.
    void end_move();

    /// The stick's x, 0 while input is off.
    double move_axis() const;
    bool is_jump_held() const;
    bool is_down_held() const;
    /// Down on the floor asks for a crouch or prone, unless it is the standing down-aim.
    bool wants_low_stance() const;
    /// Down with fire and a direction while standing on the floor aims down-forward instead.
    bool wants_ground_down_aim() const;

    void apply_gravity(double delta);
    /// A step of the x velocity toward the stick's `speed`; friction when it points nowhere.
    void move_horizontally(double speed, double delta, double acceleration);
    /// A buffered press within coyote time jumps; down on a one-way floor drops instead.
    bool try_start_jump();
    bool try_air_jump();
    void drop_through();
    /// True when WORLD ground (not a one-way floor) lies within 2 px below the body.
    bool has_world_ground();
    /// Both probes `safe_ground_margin` to each side find WORLD ground within 2 px.
    bool is_on_safe_ground();

    double coyote_timer() const { return _coyote_timer.seconds_left(); }
    double jump_buffer_timer() const { return _jump_buffer_timer.seconds_left(); }
    double drop_timer() const { return _drop_timer.seconds_left(); }
    int air_jumps_left() const { return _air_jumps_left; }
    /// Takes the times and air jumps of a peer's state as they stand (not rounded to steps).
    void restore(double coyote, double jump_buffer, double drop, int air_jumps);
    /// A fresh start (spawn, respawn): every air jump back and no drop-through under way.
    void reset();

private:
    bool _world_hit_below(Vector2 offset, double distance);
    void _play_jump_sound(const char* key);

    Player& _body;
    Countdown _coyote_timer;
    Countdown _jump_buffer_timer;
    Countdown _drop_timer;
    int _air_jumps_left = 1;
};

}  // namespace tarvik
