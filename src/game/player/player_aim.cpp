// Player: the five-way aim that turns and snaps, hold-to-fire over low cover, the recoil kick
// and fire pose, and the choice of legs and torso animations (knife swings included).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/components/hitbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/player/player.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr double NO_PASS = std::numeric_limits<double>::quiet_NaN();
constexpr double DEGREES = std::numbers::pi / 180.0;

/// Legs animations that draw the whole body; the torso sprite hides while they play.
constexpr std::array<std::string_view, 7> FULL_BODY_ANIMS = {
    "crouch_walk", "prone", "prone_fire", "dead", "respawn", "knife", "knife_2"};
/// The legs animation swapped for its aiming form while aiming or firing.
constexpr std::string_view CROUCH_WALK = "crouch_walk";
constexpr std::string_view CROUCH_WALK_AIM = "crouch_walk_aim";
constexpr const char* FIRE_SUFFIX = "_fire";

/// Low-cover probes sit this far above the feet (knee height) and step this far per column.
constexpr float KNEE_HEIGHT = 4.0f;
constexpr float SCAN_STEP = 4.0f;
/// Knife swings farther than this from the knife belong to another body.
constexpr float KNIFE_MATCH_DISTANCE = 1.0f;

bool is_full_body(std::string_view name) {
    return std::find(FULL_BODY_ANIMS.begin(), FULL_BODY_ANIMS.end(), name) != FULL_BODY_ANIMS.end();
}

/// Plays `name` from its first frame, also when it is already the current animation.
void restart(AnimatedSprite& sprite, const std::string& name) {
    if (sprite.animation() == name) sprite.set_frame_and_progress(0, 0.0);
    sprite.play(name);
}

}  // namespace

double Player::aim_angle_of(Aim value) {
    switch (value) {
        case Aim::UP:
            return -90.0 * DEGREES;
        case Aim::DOWN:
            return 90.0 * DEGREES;
        case Aim::UP_FORWARD:
            return -45.0 * DEGREES;
        case Aim::DOWN_FORWARD:
            return 45.0 * DEGREES;
        case Aim::FORWARD:
            break;
    }
    return 0.0;
}

double Player::snap_angle(double value, double step) {
    if (step <= 0.0 || !std::isfinite(step)) return value;
    // Angles that went through a degrees/radians round trip land a hair below an exact half
    // step; the tolerance keeps those on the larger multiple, as an exact half would be.
    constexpr double HALF_STEP_TOLERANCE = 1e-9;
    return std::floor(value / step + 0.5 + HALF_STEP_TOLERANCE) * step;
}

std::string Player::torso_pose_of(double radians) {
    const double degrees = math::clamp(radians / DEGREES, -90.0, 90.0);
    const int64_t tenths = math::round_to_int(snap_angle(degrees, TORSO_POSE_STEP_DEGREES) * 10.0);
    if (tenths == 0) return TORSO_FORWARD;
    return std::string(tenths < 0 ? "aim_u" : "aim_d") + std::to_string(std::llabs(tenths));
}

Vector2 Player::get_aim_direction() const {
    return {static_cast<float>(std::cos(_aim_angle) * facing),
            static_cast<float>(std::sin(_aim_angle))};
}

void Player::play_legs(const std::string& name) {
    legs_anim = name;
    if (name != "idle" && name != "run") _legs_override.clear();
    update_sprites();
}

void Player::play_torso(const std::string& name) {
    torso_anim = name;
}

void Player::update_aim(double delta) {
    const bool sideways = std::fabs(get_move_axis()) > 0.0;
    const bool up = input_enabled && input && input->up();
    const bool down = input_enabled && input && input->down();
    if (stance == Stance::PRONE) {
        aim = Aim::FORWARD;
    } else if (up) {
        aim = sideways ? Aim::UP_FORWARD : Aim::UP;
    } else if (down && !is_on_floor()) {
        aim = sideways ? Aim::DOWN_FORWARD : Aim::DOWN;
    } else if (wants_ground_down_aim()) {
        aim = Aim::DOWN_FORWARD;
    } else {
        aim = Aim::FORWARD;
    }

    const WeaponData* weapon = weapon_handler ? weapon_handler->weapon().get() : nullptr;
    const double target = aim_angle_of(aim);
    double turn = std::numeric_limits<double>::infinity();
    if (weapon && stance != Stance::PRONE) {
        turn = weapon->aim_turn_speed_degrees * DEGREES;
        if (!is_on_floor()) turn *= air_aim_turn_multiplier;
    }
    const double reach = turn * delta;
    if (!(reach < std::fabs(target - _aim_raw_angle))) {
        _aim_raw_angle = target;
    } else {
        _aim_raw_angle += target > _aim_raw_angle ? reach : -reach;
    }
    _aim_angle = snap_angle(_aim_raw_angle, weapon ? weapon->aim_step_degrees * DEGREES : 0.0);
    if (gun_pivot) gun_pivot->set_rotation(static_cast<float>(_aim_angle));
    play_torso(torso_pose_of(_aim_angle));
}

void Player::handle_fire() {
    if (!input_enabled || !input || !input->fire() || !weapon_handler) return;
    const Vector2 direction = get_aim_direction();
    const Vector2 origin = muzzle ? muzzle->global_position() : global_position();
    weapon_handler->pass_world_until_x = low_cover_far_edge(direction);
    weapon_handler->try_fire(origin, direction, input->fire_just());
}

double Player::low_cover_far_edge(Vector2 direction) {
    if (direction.y > 0.0f) return NO_PASS;
    if (direction.x * static_cast<float>(facing) < std::fabs(direction.y) - 0.001f) return NO_PASS;
    if (!muzzle || !graph()) return NO_PASS;

    PhysicsWorld& world = graph()->extension<PhysicsWorld>();
    auto world_at = [&world](float x, float y) {
        PointQuery query;
        query.position = {x, y};
        query.collision_mask = Layers::WORLD;
        query.max_results = 1;
        return !world.intersect_point(query).empty();
    };

    const Vector2 feet = global_position();
    const float knee = feet.y - KNEE_HEIGHT;
    const float gun_line = muzzle->global_position().y;
    const float ahead = static_cast<float>(facing);
    const float front =
        feet.x + ahead * (body_size(stance).x * 0.5f + static_cast<float>(low_cover_reach));
    if (!world_at(front, knee) || world_at(front, gun_line)) return NO_PASS;

    const bool level = std::fabs(direction.y) <= 0.00001f;
    const float scan = static_cast<float>(level ? low_cover_scan_distance : low_cover_max_width);
    const float end = front + ahead * scan;
    float x = front;
    while (ahead > 0.0f ? x < end : x > end) {
        if (world_at(x, gun_line)) return level ? x - ahead * SCAN_STEP : NO_PASS;
        if (!world_at(x, knee)) return x;
        x += ahead * SCAN_STEP;
    }
    return level ? x : NO_PASS;
}

void Player::_on_fired(WeaponData* weapon, Vector2 /*origin*/, Vector2 direction) {
    const Vector2 own_frame{direction.x * static_cast<float>(facing), direction.y};
    const float kick = weapon ? static_cast<float>(weapon->recoil_px) : 0.0f;
    if (gun_pivot) gun_pivot->set_position(_gun_rest_position - own_frame * kick);
    _fire_pose_timer.start(fire_pose_time);
    _fire_restart = true;
}

void Player::_return_gun(double delta) {
    if (!gun_pivot) return;
    gun_pivot->set_position(gun_pivot->position().move_toward(
        _gun_rest_position, static_cast<float>(gun_recoil_return_speed * delta)));
}

void Player::update_sprites() {
    if (replaying || !legs_sprite || !torso_sprite) return;
    const bool firing = _fire_pose_timer.running();
    std::string legs_name = _legs_override.empty() ? legs_anim : _legs_override;
    if (legs_name == "prone" && firing) legs_name = "prone_fire";
    if (legs_name == CROUCH_WALK && (firing || torso_anim != TORSO_FORWARD)) {
        legs_name = CROUCH_WALK_AIM;
    }
    if (legs_sprite->has_animation(legs_name)) {
        if (legs_sprite->animation() != legs_name || (legs_name == "prone_fire" && _fire_restart)) {
            restart(*legs_sprite, legs_name);
        }
    }
    torso_sprite->set_visible(!is_full_body(legs_name));
    const Vector2 at = torso_sprite->position();
    const float lift = legs_name == "run" ? static_cast<float>(run_torso_lift) : 0.0f;
    torso_sprite->set_position({at.x, _torso_sprite_y - lift});

    const std::string torso_name = firing ? torso_anim + FIRE_SUFFIX : torso_anim;
    if (!torso_sprite->has_animation(torso_name)) return;
    if (torso_sprite->animation() != torso_name || (_fire_restart && firing)) {
        restart(*torso_sprite, torso_name);
    }
    _fire_restart = false;
}

void Player::_on_legs_finished() {
    if (_legs_override.empty() || !legs_sprite || legs_sprite->animation() != _legs_override) {
        return;
    }
    _legs_override.clear();
    update_sprites();
}

void Player::_on_melee_performed(int swing_slot, Vector2 position) {
    if (swing_slot != slot || !is_alive() || is_crouching() || !knife) return;
    if (position.distance_to(knife->global_position()) > KNIFE_MATCH_DISTANCE) return;
    _knife_alternate = !_knife_alternate;
    _legs_override = _knife_alternate ? "knife_2" : "knife";
    if (legs_sprite && legs_sprite->has_animation(_legs_override)) {
        restart(*legs_sprite, _legs_override);
    }
}

}  // namespace tarvik
