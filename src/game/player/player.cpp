#include "game/player/player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/animated_sprite.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/fx/fx.h"
#include "game/player/armor_shield.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/grenade_thrower.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"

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

constexpr const char* BODY_SHAPE_NAMES[3] = {"StandingShape", "CrouchShape", "ProneShape"};

size_t index_of(Player::Stance value) {
    return std::min<size_t>(static_cast<size_t>(value), 2);
}

}  // namespace

Player::Player() {
    set_physics_process(true);
}

Player::~Player() = default;

void Player::bind(ClassBuilder<Player>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("run_speed", &Player::run_speed)
        .property("crouch_speed", &Player::crouch_speed)
        .property("ground_acceleration", &Player::ground_acceleration)
        .property("ground_friction", &Player::ground_friction)
        .property("air_acceleration", &Player::air_acceleration)
        .property("jump_velocity", &Player::jump_velocity)
        .property("gravity", &Player::gravity)
        .property("fall_gravity_multiplier", &Player::fall_gravity_multiplier)
        .property("jump_cut_multiplier", &Player::jump_cut_multiplier)
        .property("max_fall_speed", &Player::max_fall_speed)
        .property("coyote_time", &Player::coyote_time)
        .property("jump_buffer_time", &Player::jump_buffer_time)
        .property("drop_through_time", &Player::drop_through_time)
        .property("max_air_jumps", &Player::max_air_jumps)
        .property("air_jump_velocity", &Player::air_jump_velocity)
        .property("respawn_delay", &Player::respawn_delay)
        .property("respawn_invincibility", &Player::respawn_invincibility)
        .property("blink_interval", &Player::blink_interval)
        .property("safe_ground_margin", &Player::safe_ground_margin)
        .property("screen_bomb_scene", &Player::screen_bomb_scene, RESOURCE)
        .property("screen_bomb_damage", &Player::screen_bomb_damage)
        .property("max_armor", &Player::max_armor)
        .property("armor_hit_invincibility", &Player::armor_hit_invincibility)
        .property("torso_offset_standing", &Player::torso_offset_standing)
        .property("torso_offset_crouching", &Player::torso_offset_crouching)
        .property("torso_offset_prone", &Player::torso_offset_prone)
        .property("gun_recoil_return_speed", &Player::gun_recoil_return_speed)
        .property("fire_pose_time", &Player::fire_pose_time)
        .property("run_torso_lift", &Player::run_torso_lift)
        .property("air_aim_turn_multiplier", &Player::air_aim_turn_multiplier)
        .property("low_cover_reach", &Player::low_cover_reach)
        .property("low_cover_scan_distance", &Player::low_cover_scan_distance)
        .property("low_cover_max_width", &Player::low_cover_max_width)
        .property("slot", &Player::slot)
        .property("facing", &Player::facing, PROPERTY_NONE)
        .property("stance", &Player::stance, PROPERTY_NONE)
        .property("input_enabled", &Player::input_enabled, PROPERTY_NONE)
        .property("last_safe_position", &Player::last_safe_position, PROPERTY_NONE)
        .property("armor", &Player::armor, PROPERTY_NONE)
        .property("is_invincible", &Player::is_invincible, PROPERTY_NONE)
        .read_only("is_crouching", &Player::is_crouching);
}

// --- start-up -------------------------------------------------------------------------------

void Player::_find_children() {
    visual = get_node_as<Transformable>("Visual");
    legs = get_node_as<Transformable>("Visual/Legs");
    legs_sprite = get_node_as<AnimatedSprite>("Visual/Legs/Sprite");
    torso = get_node_as<Transformable>("Visual/Torso");
    torso_sprite = get_node_as<AnimatedSprite>("Visual/Torso/Sprite");
    gun_pivot = get_node_as<Transformable>("Visual/Torso/GunPivot");
    muzzle = get_node_as<Transformable>("Visual/Torso/GunPivot/Muzzle");
    shield = get_node_as<ArmorShield>("Visual/Shield");
    hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    health = get_node_as<HealthComponent>("HealthComponent");
    weapon_handler = get_node_as<WeaponHandler>("WeaponHandler");
    machine = get_node_as<StateMachine>("StateMachine");
    knife = get_node_as<MeleeKnife>("Knife");
    grenade_thrower = get_node_as<GrenadeThrower>("GrenadeThrower");
    for (size_t i = 0; i < _body_shapes.size(); ++i) {
        _body_shapes[i] = get_node_as<Collider>(BODY_SHAPE_NAMES[i]);
        _hurt_shapes[i] =
            hurtbox != nullptr ? hurtbox->get_node_as<Collider>(BODY_SHAPE_NAMES[i]) : nullptr;
    }
}

void Player::_ready() {
    _find_children();
    add_to_group(GROUP);
    add_to_group(Players::group_of(slot));

    if (weapon_handler != nullptr) {
        weapon_handler->owner_slot = slot;
        // Its timers run inside this body's step, after the shot of the same step.
        weapon_handler->stepped_by_owner = true;
    }
    if (knife != nullptr) knife->owner_slot = slot;

    last_safe_position = global_position();
    if (gun_pivot != nullptr) _gun_rest_position = gun_pivot->position();

    if (health != nullptr) health->died.connect(this, &Player::_on_died);
    if (hurtbox != nullptr) hurtbox->hurt.connect(this, &Player::_on_hurt);

    _air_jumps_left = max_air_jumps;
    refresh_shield();

    if (weapon_handler != nullptr) weapon_handler->fired.connect(this, &Player::_on_fired);
    if (Events* events = Services::of(this).events()) {
        events->continue_used.connect(this, &Player::_on_continue_used);
        events->melee_performed.connect(this, &Player::_on_melee_performed);
    }
    if (legs_sprite != nullptr) {
        legs_sprite->animation_finished.connect(this, &Player::_on_legs_finished);
    }
    if (torso_sprite != nullptr) _torso_sprite_y = torso_sprite->position().y;

    if (Role::of(this).is_authority()) {
        if (Events* events = Services::of(this).events()) events->player_spawned.emit(this);
    }
    _start_prediction();
}

void Player::_physics_process(double delta) {
    step(delta);
}

// --- the fixed step ---------------------------------------------------------------------------

void Player::step(double delta, bool replay) {
    replaying = replay;
    if (weapon_handler != nullptr) weapon_handler->muted = replay;

    // The knife goes first: it silences the gun in the very step in which it strikes.
    if (knife != nullptr) knife->step(delta, replay);
    _tick_timers(delta);
    if (input_enabled && input != nullptr && input->jump_just()) {
        _jump_buffer_timer.start(jump_buffer_time);
    }

    if (machine != nullptr) machine->physics_update(delta);

    if (is_on_floor()) {
        _coyote_timer.start(coyote_time);
        _air_jumps_left = max_air_jumps;
        if (is_on_safe_ground()) last_safe_position = global_position();
    }

    update_aim(delta);
    handle_fire();
    update_invincibility(delta);
    _return_gun(delta);
    _fire_pose_timer.advance(delta);
    if (!replay) update_sprites();

    // The gun's timers run after its shot of this step, the thrower after the gun.
    if (weapon_handler != nullptr) {
        weapon_handler->advance(delta);
        weapon_handler->muted = false;
    }
    if (grenade_thrower != nullptr) grenade_thrower->step(delta, replay);
    replaying = false;
}

void Player::_tick_timers(double delta) {
    _coyote_timer.advance(delta);
    _jump_buffer_timer.advance(delta);
    if (_drop_timer.advance(delta)) set_collision_mask(collision_mask() | Layers::ONE_WAY);
}

// --- input ----------------------------------------------------------------------------------

double Player::get_move_axis() const {
    if (!input_enabled || input == nullptr) return 0.0;
    return input->move_axis();
}

bool Player::is_jump_held() const {
    return input_enabled && input != nullptr && input->jump();
}

bool Player::_is_down_held() const {
    return input_enabled && input != nullptr && input->down();
}

bool Player::wants_ground_down_aim() const {
    return _is_down_held() && is_on_floor() && stance == Stance::STANDING && input->fire() &&
           std::fabs(get_move_axis()) > 0.0;
}

bool Player::wants_low_stance() const {
    if (!_is_down_held() || !is_on_floor()) return false;
    return is_crouching() || !wants_ground_down_aim();
}

// --- movement -------------------------------------------------------------------------------

void Player::apply_gravity(double delta) {
    Vector2 v = velocity();
    double g = gravity;
    if (v.y > 0.0f) g *= fall_gravity_multiplier;
    v.y = static_cast<float>(std::min(static_cast<double>(v.y) + g * delta, max_fall_speed));
    set_velocity(v);
}

void Player::move_horizontally(double speed, double delta, double acceleration) {
    const double axis = get_move_axis();
    const bool directed = std::fabs(axis) > AXIS_THRESHOLD;
    const double rate = directed ? acceleration : ground_friction;
    Vector2 v = velocity();
    v.x =
        math::move_toward(v.x, static_cast<float>(axis * speed), static_cast<float>(rate * delta));
    set_velocity(v);
    if (directed) set_facing(axis > 0.0 ? 1 : -1);
}

void Player::set_facing(int direction) {
    if (direction == 0) return;
    const int sign = direction > 0 ? 1 : -1;
    if (sign == facing) return;
    facing = sign;
    if (visual != nullptr) {
        const Vector2 s = visual->scale();
        visual->set_scale(Vector2(static_cast<float>(facing) * std::fabs(s.x), s.y));
    }
}

// --- jumps ----------------------------------------------------------------------------------

bool Player::try_start_jump() {
    if (!_jump_buffer_timer.running() || !_coyote_timer.running()) return false;
    _jump_buffer_timer.stop();
    if (_is_down_held() && is_on_floor() && !has_world_ground()) {
        // Down + jump on a one-way floor leaves it instead; coyote time stays as it was.
        drop_through();
        return false;
    }
    _coyote_timer.stop();
    Vector2 v = velocity();
    v.y = static_cast<float>(jump_velocity);
    set_velocity(v);
    _play_jump_sound("player_jump");
    return true;
}

bool Player::try_air_jump() {
    if (!input_enabled || input == nullptr || !input->jump_just()) return false;
    if (_coyote_timer.running() || _air_jumps_left <= 0) return false;
    --_air_jumps_left;
    _jump_buffer_timer.stop();
    Vector2 v = velocity();
    v.y = static_cast<float>(air_jump_velocity);
    set_velocity(v);
    _play_jump_sound("player_double_jump");
    if (!replaying && Role::of(this).renders()) {
        Fx(this).smoke(global_position());
        if (legs_sprite != nullptr) {
            legs_sprite->play("jump");
            legs_sprite->set_frame(0);
        }
    }
    return true;
}

void Player::drop_through() {
    // The timer is what gives ONE_WAY back: a zero setting must not drop it for good.
    _drop_timer.start(std::max(drop_through_time, MIN_DROP_TIME));
    set_collision_mask(collision_mask() & ~Layers::ONE_WAY);
    move_and_collide(Vector2(0.0f, DROP_THROUGH_NUDGE));
}

void Player::_play_jump_sound(const char* key) {
    if (replaying) return;
    // Tagged with the slot: the client of that slot played it itself and skips the relay.
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_owned_sfx(slot, key);
}

// --- ground probes --------------------------------------------------------------------------

bool Player::_world_hit_below(Vector2 offset, double distance) {
    Transform2D from = global_transform();
    from.origin = from.origin + offset;
    return test_move(from, Vector2(0.0f, static_cast<float>(distance)), Layers::WORLD);
}

bool Player::has_world_ground() {
    return _world_hit_below(Vector2(), GROUND_PROBE_DISTANCE);
}

bool Player::is_on_safe_ground() {
    const auto margin = static_cast<float>(safe_ground_margin);
    return _world_hit_below(Vector2(-margin, 0.0f), GROUND_PROBE_DISTANCE) &&
           _world_hit_below(Vector2(margin, 0.0f), GROUND_PROBE_DISTANCE);
}

// --- stances --------------------------------------------------------------------------------

Vector2 Player::body_size(Stance value) const {
    const Collider* shape = _body_shapes[index_of(value)];
    return shape != nullptr ? shape->size() : Vector2();
}

bool Player::can_take_stance(Stance value) {
    const float extra = body_size(value).y - body_size(stance).y;
    if (extra <= 0.0f) return true;
    // One-way floors never block standing up: only WORLD counts.
    return !test_move(global_transform(), Vector2(0.0f, -extra), Layers::WORLD);
}

bool Player::set_stance(Stance value) {
    if (value == stance) return true;
    if (!can_take_stance(value)) return false;
    apply_stance(value);
    return true;
}

void Player::apply_stance(Stance value) {
    stance = value;
    const size_t current = index_of(value);
    for (size_t i = 0; i < _body_shapes.size(); ++i) {
        if (_body_shapes[i] != nullptr) _body_shapes[i]->set_disabled(i != current);
    }
    // The physics step may be reporting the hurtbox's overlaps right now.
    if (graph() != nullptr) {
        graph()->call_deferred([this] { _apply_hurt_shapes(); }, this);
    } else {
        _apply_hurt_shapes();
    }
    if (torso != nullptr) {
        switch (value) {
            case Stance::CROUCHING:
                torso->set_position(torso_offset_crouching);
                break;
            case Stance::PRONE:
                torso->set_position(torso_offset_prone);
                break;
            case Stance::STANDING:
                torso->set_position(torso_offset_standing);
                break;
        }
    }
    refresh_shield();
}

void Player::_apply_hurt_shapes() {
    const size_t current = index_of(stance);
    for (size_t i = 0; i < _hurt_shapes.size(); ++i) {
        if (_hurt_shapes[i] != nullptr) _hurt_shapes[i]->set_disabled(i != current);
    }
}

}  // namespace tarvik
