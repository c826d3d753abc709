#include "game/player/player_movement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/fx/fx.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

/// Below this size the move axis is no direction for movement and facing.
constexpr double AXIS_THRESHOLD = 0.01;
/// How far below the feet the world-ground and safe-ground probes reach, px.
constexpr double GROUND_PROBE_DISTANCE = 2.0;
/// How far a drop-through pushes the body into the one-way floor, px.
constexpr float DROP_THROUGH_NUDGE = 1.0f;
/// Shortest drop-through, s: one step, so ONE_WAY comes back on the next step at the latest.
constexpr double MIN_DROP_TIME = 1.0 / TICKS_PER_SECOND;

/// Bit for bit, so that a -0 is never taken for the +0 it compares equal to.
bool same_bits(Vector2 a, Vector2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

}  // namespace

// --- the step -------------------------------------------------------------------------------

void PlayerMovement::begin_step(double delta) {
    _coyote_timer.advance(delta);
    _jump_buffer_timer.advance(delta);
    if (_drop_timer.advance(delta)) {
        _body.set_collision_mask(_body.collision_mask() | Layers::ONE_WAY);
    }
    if (_body.input_enabled && _body.input != nullptr && _body.input->jump_just()) {
        _jump_buffer_timer.start(jump_buffer_time);
    }
}

void PlayerMovement::end_move() {
    if (!_body.is_on_floor()) return;
    _coyote_timer.start(coyote_time);
    _air_jumps_left = max_air_jumps;
    // Standing on the safe position itself, either answer of the probes leaves it as it is;
    // a soldier at rest or pressed against a wall skips them.
    const Vector2 feet = _body.global_position();
    if (!same_bits(feet, _body.last_safe_position) && is_on_safe_ground()) {
        _body.last_safe_position = feet;
    }
}

void PlayerMovement::restore(double coyote, double jump_buffer, double drop, int air_jumps) {
    _air_jumps_left = air_jumps;
    _coyote_timer.set_seconds_left(coyote);
    _jump_buffer_timer.set_seconds_left(jump_buffer);
    _drop_timer.set_seconds_left(drop);
}

void PlayerMovement::reset() {
    _drop_timer.stop();
    _air_jumps_left = max_air_jumps;
}

// --- input ----------------------------------------------------------------------------------

double PlayerMovement::move_axis() const {
    if (!_body.input_enabled || _body.input == nullptr) return 0.0;
    return _body.input->move_axis();
}

bool PlayerMovement::is_jump_held() const {
    return _body.input_enabled && _body.input != nullptr && _body.input->jump();
}

bool PlayerMovement::is_down_held() const {
    return _body.input_enabled && _body.input != nullptr && _body.input->down();
}

bool PlayerMovement::wants_ground_down_aim() const {
    return is_down_held() && _body.is_on_floor() && _body.stance == Player::Stance::STANDING &&
           _body.input->fire() && std::fabs(move_axis()) > 0.0;
}

bool PlayerMovement::wants_low_stance() const {
    if (!is_down_held() || !_body.is_on_floor()) return false;
    return _body.is_crouching() || !wants_ground_down_aim();
}

// --- running and falling --------------------------------------------------------------------

void PlayerMovement::apply_gravity(double delta) {
    Vector2 v = _body.velocity();
    double g = gravity;
    if (v.y > 0.0f) g *= fall_gravity_multiplier;
    v.y = static_cast<float>(std::min(static_cast<double>(v.y) + g * delta, max_fall_speed));
    _body.set_velocity(v);
}

void PlayerMovement::move_horizontally(double speed, double delta, double acceleration) {
    const double axis = move_axis();
    const bool directed = std::fabs(axis) > AXIS_THRESHOLD;
    const double rate = directed ? acceleration : ground_friction;
    Vector2 v = _body.velocity();
    v.x =
        math::move_toward(v.x, static_cast<float>(axis * speed), static_cast<float>(rate * delta));
    _body.set_velocity(v);
    if (directed) _body.set_facing(axis > 0.0 ? 1 : -1);
}

// --- jumps ----------------------------------------------------------------------------------

bool PlayerMovement::try_start_jump() {
    if (!_jump_buffer_timer.running() || !_coyote_timer.running()) return false;
    _jump_buffer_timer.stop();
    if (is_down_held() && _body.is_on_floor() && !has_world_ground()) {
        // Down + jump on a one-way floor leaves it instead; coyote time stays as it was.
        drop_through();
        return false;
    }
    _coyote_timer.stop();
    Vector2 v = _body.velocity();
    v.y = static_cast<float>(jump_velocity);
    _body.set_velocity(v);
    _play_jump_sound("player_jump");
    return true;
}

bool PlayerMovement::try_air_jump() {
    if (!_body.input_enabled || _body.input == nullptr || !_body.input->jump_just()) return false;
    if (_coyote_timer.running() || _air_jumps_left <= 0) return false;
    --_air_jumps_left;
    _jump_buffer_timer.stop();
    Vector2 v = _body.velocity();
    v.y = static_cast<float>(air_jump_velocity);
    _body.set_velocity(v);
    _play_jump_sound("player_double_jump");
    if (!_body.replaying && Role::of(&_body).renders()) {
        Fx(&_body).smoke(_body.global_position());
        _body.sprites.play_legs_from_start("jump");
    }
    return true;
}

void PlayerMovement::drop_through() {
    // The timer is what gives ONE_WAY back: a zero setting must not drop it for good.
    _drop_timer.start(std::max(drop_through_time, MIN_DROP_TIME));
    _body.set_collision_mask(_body.collision_mask() & ~Layers::ONE_WAY);
    _body.move_and_collide(Vector2(0.0f, DROP_THROUGH_NUDGE));
}

void PlayerMovement::_play_jump_sound(const char* key) {
    if (_body.replaying) return;
    // Tagged with the slot: the client of that slot played it itself and skips the relay.
    if (AudioManager* audio = Services::of(&_body).audio_manager()) {
        audio->play_owned_sfx(_body.slot, key);
    }
}

// --- ground probes --------------------------------------------------------------------------

bool PlayerMovement::_world_hit_below(Vector2 offset, double distance) {
    Transform2D from = _body.global_transform();
    from.origin = from.origin + offset;
    return _body.test_move(from, Vector2(0.0f, static_cast<float>(distance)), Layers::WORLD);
}

bool PlayerMovement::has_world_ground() {
    return _world_hit_below(Vector2(), GROUND_PROBE_DISTANCE);
}

bool PlayerMovement::is_on_safe_ground() {
    const auto margin = static_cast<float>(safe_ground_margin);
    return _world_hit_below(Vector2(-margin, 0.0f), GROUND_PROBE_DISTANCE) &&
           _world_hit_below(Vector2(margin, 0.0f), GROUND_PROBE_DISTANCE);
}

}  // namespace tarvik
