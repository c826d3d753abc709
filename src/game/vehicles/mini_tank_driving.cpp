// MiniTank: driving, jumping and dropping through, the cannon with its stop at level, both
// weapons with their recoil and shot events, and the camera clamp.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/data/vehicle_data.h"
#include "game/data/weapon_data.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr float SHOT_SHAKE_DURATION = 0.1f;
/// Shortest drop-through, s: one step, as the soldier's, so ONE_WAY comes back on the next.
constexpr double MIN_DROP_TIME = 1.0 / TICKS_PER_SECOND;

}  // namespace

// The multiplier applies only once the tank is moving down. Falling at 100 with gravity 900,
// multiplier 1.5 and a step of 0.02 s, it reaches 100 + 27 = 127, or max_fall_speed if that is
// lower.
void MiniTank::apply_gravity(double delta) {
    const VehicleData& d = settings();
    Vector2 v = velocity();
    const double factor = v.y > 0.0f ? d.fall_gravity_multiplier : 1.0;
    const double vy = v.y + d.gravity * factor * delta;
    v.y = static_cast<float>(std::min(vy, d.max_fall_speed));
    set_velocity(v);
}

void MiniTank::apply_friction(double delta) {
    Vector2 v = velocity();
    v.x = math::move_toward(v.x, 0.0f, static_cast<float>(settings().friction * delta));
    set_velocity(v);
}

// The stick sets a target speed and the rate says how fast it is approached: half stick with a
// move_speed of 120 heads for 60. Inside the dead zone friction is the rate, in the air too, and
// the facing stays as it was.
void MiniTank::drive(double axis, double delta) {
    const VehicleData& d = settings();
    const bool pushed = std::fabs(axis) >= AXIS_DEAD_ZONE;
    const double rate =
        !pushed ? d.friction : (is_on_floor() ? d.acceleration : d.air_acceleration);
    Vector2 v = velocity();
    v.x = math::move_toward(v.x, static_cast<float>(axis * d.move_speed),
                            static_cast<float>(rate * delta));
    set_velocity(v);
    if (std::fabs(axis) > AXIS_DEAD_ZONE) set_facing(axis > 0.0 ? 1 : -1);
}

// The press is only remembered; try_start_jump uses it while the timer runs, so one made shortly
// before landing still counts.
void MiniTank::buffer_jump() {
    jump_buffer_timer.start(settings().jump_buffer_time);
}

// Needs a recent press and recent floor contact. It returns true only for a real jump; a
// drop-through also uses up the press but returns false.
bool MiniTank::try_start_jump(bool down_held) {
    if (!jump_buffer_timer.running() || !coyote_timer.running()) return false;
    jump_buffer_timer.stop();
    // The probe asks for WORLD ground only. If there is some just below, holding down still jumps;
    // if there is none, the floor is taken for a one-way platform.
    if (down_held && is_on_floor() &&
        !test_move(global_transform(), {0.0f, WORLD_GROUND_PROBE}, Layers::WORLD)) {
        drop_through();
        return false;
    }
    // Ends the grace period, so a second press just after take-off cannot jump again in mid-air.
    coyote_timer.stop();
    Vector2 v = velocity();
    v.y = static_cast<float>(settings().jump_velocity);
    set_velocity(v);
    jump_cut_done = false;
    if (!replaying) {
        if (AudioManager* audio = Services::of(this).audio_manager()) {
            const Player* p = driver();
            audio->play_owned_sfx(p ? p->slot : -1, "tank_jump");
        }
    }
    return true;
}

// Letting go early shortens the rise once per jump: -300 with a multiplier of 0.4 becomes -120.
// Without the flag the speed would be cut again on each following step.
void MiniTank::update_jump_cut(bool jump_held) {
    if (jump_cut_done || jump_held || velocity().y >= 0.0f) return;
    Vector2 v = velocity();
    v.y *= static_cast<float>(settings().jump_cut_multiplier);
    set_velocity(v);
    jump_cut_done = true;
}

void MiniTank::drop_through() {
    // The timer is what gives ONE_WAY back: a zero setting must not drop it for good.
    drop_timer.start(std::max(settings().drop_through_time, MIN_DROP_TIME));
    // Clears this one bit and keeps the other layers, so solid ground still stops the tank.
    set_collision_mask(collision_mask() & ~Layers::ONE_WAY);
    // One unit down, to move the body off the platform's surface.
    translate({0.0f, 1.0f});
}

void MiniTank::post_move() {
    // Restarted on every step spent on the floor, so the grace time really begins to run when the
    // tank leaves it.
    if (is_on_floor()) coyote_timer.start(settings().coyote_time);
    _clamp_to_camera();
}

// Keeps the tank within the camera's rectangle less a margin. With edges at 100 and 500 and a
// margin of 16 the range is 116 to 484, so a tank at 490 is moved back by 6.
void MiniTank::_clamp_to_camera() {
    SceneGraph* tree = graph();
    CameraFrame* frame = tree ? CameraFrame::find(*tree) : nullptr;
    if (!frame) return;
    const Rect2 rect = frame->clamp_rect();
    const float margin = static_cast<float>(settings().camera_edge_margin);
    const float left = rect.position.x + margin;
    const float right = rect.end().x - margin;
    // A view narrower than both margins leaves no valid range, and std::clamp is undefined with
    // its bounds reversed.
    if (right < left) return;
    const float x = global_position().x;
    const float target = std::clamp(x, left, right);
    if (target == x) return;
    // Moved with collision, so the camera edge cannot push the tank into a wall. Only sideways
    // speed is then cleared, and a jump or fall carries on.
    move_and_collide({target - x, 0.0f});
    set_velocity({0.0f, velocity().y});
}

// Angle 0 is level and positive points down. From -0.05 a step of +0.08 would give 0.03; the
// change of sign stops the barrel at 0 and sets the detent, which holds until the stick is back in
// the dead zone.
void MiniTank::aim_cannon(double axis, double delta) {
    if (std::fabs(axis) < AXIS_DEAD_ZONE) {
        aim_detent = false;
        return;
    }
    if (aim_detent) return;
    const VehicleData& d = settings();
    const double turn = math::deg_to_rad(static_cast<float>(d.cannon_turn_speed));
    const double lowest = math::deg_to_rad(static_cast<float>(d.cannon_max_depression));
    const double highest = -math::deg_to_rad(static_cast<float>(d.cannon_max_elevation));
    // Ordering the two limits keeps the clamp valid whatever signs the settings have.
    double target = std::clamp(cannon_angle + axis * turn * delta, std::min(highest, lowest),
                               std::max(highest, lowest));
    // Crossing level (or landing on it) stops there until the stick is let go.
    if (cannon_angle != 0.0 &&
        math::sign(static_cast<float>(target)) != math::sign(static_cast<float>(cannon_angle))) {
        target = 0.0;
        aim_detent = true;
    }
    cannon_angle = target;
    if (cannon) cannon->set_rotation(static_cast<float>(target));
}

Vector2 MiniTank::cannon_direction() const {
    return {static_cast<float>(std::cos(cannon_angle) * facing),
            static_cast<float>(std::sin(cannon_angle))};
}

// The lob angle is fixed by the settings and ignores the barrel. At 60 degrees facing left the
// direction is about (-0.5, -0.87), which is up and to the left.
Vector2 MiniTank::lob_direction() const {
    const double lob = math::deg_to_rad(static_cast<float>(settings().lob_angle_degrees));
    return {static_cast<float>(std::cos(lob) * facing), static_cast<float>(-std::sin(lob))};
}

void MiniTank::fire_cannon(bool just_pressed) {
    if (!cannon_handler || !muzzle) return;
    cannon_handler->try_fire(muzzle->global_position(), cannon_direction(), just_pressed);
}

void MiniTank::fire_lob(bool just_pressed) {
    if (!lob_handler || !muzzle) return;
    lob_handler->try_fire(muzzle->global_position(), lob_direction(), just_pressed);
}

void MiniTank::_on_fired(WeaponData* weapon, Vector2 origin, Vector2 /*direction*/) {
    if (!weapon) return;
    // Recoil runs along the barrel, in the barrel's own frame, also for a lob shot.
    if (cannon) {
        const Vector2 along = Vector2::from_angle(static_cast<float>(cannon_angle));
        // Measured from the rest position, not the current one, so quick shots do not push the
        // barrel further back each time.
        cannon->set_position(_cannon_rest - along * static_cast<float>(weapon->recoil_px));
    }
    // Recoil shows on every machine, while shot counting and the events below belong to the
    // authority alone.
    if (!Role::of(this).is_authority()) return;
    const Player* p = driver();
    const int slot = p ? p->slot : -1;
    if (GameState* state = Services::of(this).game_state()) state->register_shot(slot);
    Events* events = Services::of(this).events();
    if (!events) return;
    events->weapon_fired.emit(slot, weapon, origin, static_cast<int>(Damage::Team::PLAYER));
    if (weapon->screen_shake > 0.0) {
        events->screen_shake.emit(static_cast<float>(weapon->screen_shake), SHOT_SHAKE_DURATION);
    }
    if (weapon->hit_stop > 0.0) events->hit_stop.emit(static_cast<float>(weapon->hit_stop));
}

}  // namespace tarvik
