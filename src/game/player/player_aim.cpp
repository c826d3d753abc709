/*
 * Picks an aim direction from the held input, the stance and the floor, and turns a raw angle
 * toward it. The snapped copy of that angle drives the gun pivot, the torso pose and the shot
 * direction alike. Firing probes the world for low cover and tells the weapon handler how far the
 * shot may pass through it. Angles ignore the facing until a vector is needed. find_parts comes
 * first, because recoil is measured from the pivot's rest position.
 */
#include "game/player/player_aim.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/physics/physics_world.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/player/player.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr double NO_PASS = WeaponHandler::NO_PASS_X;
constexpr double DEGREES = std::numbers::pi / 180.0;

/// Low-cover probes sit this far above the feet (knee height) and step this far per column.
constexpr float KNEE_HEIGHT = 4.0f;
constexpr float SCAN_STEP = 4.0f;

}  // namespace

void PlayerAim::find_parts() {
    gun_pivot = _body.get_node_as<Transformable>("Visual/Torso/GunPivot");
    muzzle = _body.get_node_as<Transformable>("Visual/Torso/GunPivot/Muzzle");
    if (gun_pivot != nullptr) _gun_rest_position = gun_pivot->position();
}

double PlayerAim::angle_of(Direction value) {
    switch (value) {
        case Direction::UP:
            return -90.0 * DEGREES;
        case Direction::DOWN:
            return 90.0 * DEGREES;
        case Direction::UP_FORWARD:
            return -45.0 * DEGREES;
        case Direction::DOWN_FORWARD:
            return 45.0 * DEGREES;
        case Direction::FORWARD:
            break;
    }
    return 0.0;
}

// With 45 degree steps, 22.5 gives floor(0.5 + 0.5) = 1 and snaps to 45, while -22.5 gives
// floor(0) and snaps to 0. A zero, negative or non-finite step leaves the angle unsnapped.
double PlayerAim::snap_angle(double value, double step) {
    if (step <= 0.0 || !std::isfinite(step)) return value;
    // Angles that went through a degrees/radians round trip land a hair below an exact half
    // step; the tolerance keeps those on the larger multiple, as an exact half would be.
    constexpr double HALF_STEP_TOLERANCE = 1e-9;
    return std::floor(value / step + 0.5 + HALF_STEP_TOLERANCE) * step;
}

Vector2 PlayerAim::direction() const {
    return {static_cast<float>(std::cos(_angle) * _body.facing),
            static_cast<float>(std::sin(_angle))};
}

void PlayerAim::update(double delta) {
    const PlayerMovement& movement = _body.movement;
    const bool sideways = std::fabs(movement.move_axis()) > 0.0;
    const bool up = _body.input_enabled && _body.input && _body.input->up();
    const bool down = _body.input_enabled && _body.input && _body.input->down();
    // The order decides: prone keeps the gun level whatever is held, up wins over down, and held
    // down is read directly only in the air.
    if (_body.stance == Player::Stance::PRONE) {
        _direction = Direction::FORWARD;
    } else if (up) {
        _direction = sideways ? Direction::UP_FORWARD : Direction::UP;
    } else if (down && !_body.is_on_floor()) {
        _direction = sideways ? Direction::DOWN_FORWARD : Direction::DOWN;
    } else if (movement.wants_ground_down_aim()) {
        _direction = Direction::DOWN_FORWARD;
    } else {
        _direction = Direction::FORWARD;
    }

    const WeaponHandler* handler = _body.weapon_handler;
    const WeaponData* weapon = handler ? handler->weapon().get() : nullptr;
    const double target = angle_of(_direction);
    double turn = std::numeric_limits<double>::infinity();
    if (weapon && _body.stance != Player::Stance::PRONE) {
        turn = weapon->aim_turn_speed_degrees * DEGREES;
        if (!_body.is_on_floor()) turn *= air_aim_turn_multiplier;
    }
    const double reach = turn * delta;
    // Negated so that a NaN reach (infinite turn times a zero delta) also lands on the target. At
    // 360 degrees per second and 60 steps a second, the gun turns 6 degrees a step, or 18 in the
    // air with the multiplier at 3.
    if (!(reach < std::fabs(target - _raw_angle))) {
        _raw_angle = target;
    } else {
        _raw_angle += target > _raw_angle ? reach : -reach;
    }
    // The snapped value must not go back into the raw angle: with 45 degree steps, turns of 6
    // degrees would be rounded away each time.
    _angle = snap_angle(_raw_angle, weapon ? weapon->aim_step_degrees * DEGREES : 0.0);
    if (gun_pivot) gun_pivot->set_rotation(static_cast<float>(_angle));
    _body.sprites.play_torso(PlayerSprites::torso_pose_of(_angle));
}

void PlayerAim::fire() {
    const PlayerInput* input = _body.input.get();
    WeaponHandler* handler = _body.weapon_handler;
    if (!_body.input_enabled || !input || !input->fire() || !handler) return;
    const Vector2 along = direction();
    const Vector2 origin = muzzle ? muzzle->global_position() : _body.global_position();
    const bool just = input->fire_just();
    // The cover probes are world queries; a held trigger waits out most steps on the cooldown.
    handler->pass_world_until_x =
        handler->would_spawn_shot(just) ? low_cover_far_edge(along) : NO_PASS;
    handler->try_fire(origin, along, just);
}

double PlayerAim::low_cover_far_edge(Vector2 along) {
    const int facing = _body.facing;
    if (along.y > 0.0f) return NO_PASS;
    // Refuses shots steeper than 45 degrees or against the facing; the 0.001 admits an exact
    // diagonal despite rounding.
    if (along.x * static_cast<float>(facing) < std::fabs(along.y) - 0.001f) return NO_PASS;
    SceneGraph* tree = _body.graph();
    if (!muzzle || !tree) return NO_PASS;

    PhysicsWorld& world = tree->extension<PhysicsWorld>();
    auto world_at = [&world](float x, float y) {
        PointQuery query;
        query.position = {x, y};
        query.collision_mask = Layers::WORLD;
        query.max_results = 1;
        return !world.intersect_point(query).empty();
    };

    const Vector2 feet = _body.global_position();
    const float knee = feet.y - KNEE_HEIGHT;
    const float gun_line = muzzle->global_position().y;
    const float ahead = static_cast<float>(facing);
    const float front = feet.x + ahead * (_body.stances.body_size(_body.stance).x * 0.5f +
                                          static_cast<float>(low_cover_reach));
    // Low cover is solid at the knee and open at the gun line, at the same x.
    if (!world_at(front, knee) || world_at(front, gun_line)) return NO_PASS;

    const bool level = std::fabs(along.y) <= 0.00001f;
    const float scan = static_cast<float>(level ? low_cover_scan_distance : low_cover_max_width);
    const float end = front + ahead * scan;
    float x = front;
    while (ahead > 0.0f ? x < end : x > end) {
        // A wall at gun height ends a level shot's pass at the column before it, which was open,
        // so the pass stops short of that wall.
        if (world_at(x, gun_line)) return level ? x - ahead * SCAN_STEP : NO_PASS;
        if (!world_at(x, knee)) return x;
        x += ahead * SCAN_STEP;
    }
    // Cover longer than the scan still passes a level shot as far as was probed, but is too wide
    // for a rising one.
    return level ? x : NO_PASS;
}

void PlayerAim::kick(const WeaponData* weapon, Vector2 along) {
    const Vector2 own_frame{along.x * static_cast<float>(_body.facing), along.y};
    const float kick = weapon ? static_cast<float>(weapon->recoil_px) : 0.0f;
    // Offset from the rest position, not the current one, so the kicks of rapid shots don't add
    // up.
    if (gun_pivot) gun_pivot->set_position(_gun_rest_position - own_frame * kick);
}

void PlayerAim::return_gun(double delta) {
    if (!gun_pivot) return;
    gun_pivot->set_position(gun_pivot->position().move_toward(
        _gun_rest_position, static_cast<float>(gun_recoil_return_speed * delta)));
}

}  // namespace tarvik
