/*
 * Ties the player's parts into one body and runs them in a fixed order. Start-up finds the child
 * nodes and connects their signals to the movement, life, aiming and sprite parts, which hold most
 * of the behaviour. Live physics frames and replays share the same step method, told apart by its
 * replay flag, so a prediction is recomputed by the rules that first made it. The network methods
 * convert between dictionaries and the typed state that net_sync works on.
 */
#include "game/player/player.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/grenade_thrower.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

Player::Player() {
    set_physics_process(true);
}

Player::~Player() = default;

// Settings that live in a part are bound through that part, so a scene file names them as if they
// were the player's own. The entries marked PROPERTY_NONE are values of the running game, such as
// facing and stance, and carry none of the flags that stored settings have.
void Player::bind(ClassBuilder<Player>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    using M = PlayerMovement;
    using L = PlayerLife;
    using A = PlayerAim;
    using S = PlayerSprites;
    // Scenes, records and tests set these by name; the order is the one scene files list.
    b.property("run_speed", &Player::movement, &M::run_speed)
        .property("crouch_speed", &Player::movement, &M::crouch_speed)
        .property("ground_acceleration", &Player::movement, &M::ground_acceleration)
        .property("ground_friction", &Player::movement, &M::ground_friction)
        .property("air_acceleration", &Player::movement, &M::air_acceleration)
        .property("jump_velocity", &Player::movement, &M::jump_velocity)
        .property("gravity", &Player::movement, &M::gravity)
        .property("fall_gravity_multiplier", &Player::movement, &M::fall_gravity_multiplier)
        .property("jump_cut_multiplier", &Player::movement, &M::jump_cut_multiplier)
        .property("max_fall_speed", &Player::movement, &M::max_fall_speed)
        .property("coyote_time", &Player::movement, &M::coyote_time)
        .property("jump_buffer_time", &Player::movement, &M::jump_buffer_time)
        .property("drop_through_time", &Player::movement, &M::drop_through_time)
        .property("max_air_jumps", &Player::movement, &M::max_air_jumps)
        .property("air_jump_velocity", &Player::movement, &M::air_jump_velocity)
        .property("respawn_delay", &Player::life, &L::respawn_delay)
        .property("respawn_invincibility", &Player::life, &L::respawn_invincibility)
        .property("blink_interval", &Player::life, &L::blink_interval)
        .property("safe_ground_margin", &Player::movement, &M::safe_ground_margin)
        .property("screen_bomb_scene", &Player::life, &L::screen_bomb_scene, RESOURCE)
        .property("screen_bomb_damage", &Player::life, &L::screen_bomb_damage)
        .property("max_armor", &Player::life, &L::max_armor)
        .property("armor_hit_invincibility", &Player::life, &L::armor_hit_invincibility)
        .property("torso_offset_standing", &Player::stances, &PlayerStances::torso_offset_standing)
        .property("torso_offset_crouching", &Player::stances,
                  &PlayerStances::torso_offset_crouching)
        .property("torso_offset_prone", &Player::stances, &PlayerStances::torso_offset_prone)
        .property("gun_recoil_return_speed", &Player::aiming, &A::gun_recoil_return_speed)
        .property("fire_pose_time", &Player::sprites, &S::fire_pose_time)
        .property("run_torso_lift", &Player::sprites, &S::run_torso_lift)
        .property("air_aim_turn_multiplier", &Player::aiming, &A::air_aim_turn_multiplier)
        .property("low_cover_reach", &Player::aiming, &A::low_cover_reach)
        .property("low_cover_scan_distance", &Player::aiming, &A::low_cover_scan_distance)
        .property("low_cover_max_width", &Player::aiming, &A::low_cover_max_width)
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

void Player::_ready() {
    // The child nodes come first, since the code below reads them. The gun, knife, thrower,
    // health, hurtbox and state machine are tested for null before use, so a reduced scene without
    // some of them still starts and steps.
    visual = get_node_as<Transformable>("Visual");
    hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    health = get_node_as<HealthComponent>("HealthComponent");
    weapon_handler = get_node_as<WeaponHandler>("WeaponHandler");
    machine = get_node_as<StateMachine>("StateMachine");
    knife = get_node_as<MeleeKnife>("Knife");
    grenade_thrower = get_node_as<GrenadeThrower>("GrenadeThrower");
    sprites.find_parts();
    aiming.find_parts();
    life.find_parts();
    stances.find_shapes();
    add_to_group(GROUP);
    // The slot has to be set before this point: the group is chosen from it here, and the gun and
    // the knife are given its value once. A later change to slot alone would reach none of them.
    add_to_group(Players::group_of(slot));

    if (weapon_handler != nullptr) {
        weapon_handler->owner_slot = slot;
        // Its timers run inside this body's step, after the shot of the same step.
        weapon_handler->stepped_by_owner = true;
    }
    if (knife != nullptr) knife->owner_slot = slot;
    // The spawn point serves as the safe position until another one is recorded.
    last_safe_position = global_position();

    if (health != nullptr) {
        health->died.connect([this](const HitRef& hit) { life.on_died(hit); }, this);
    }
    if (hurtbox != nullptr) {
        hurtbox->hurt.connect([this](const HitRef& hit) { life.on_hurt(hit); }, this);
    }
    movement.reset();
    life.refresh_shield();

    if (weapon_handler != nullptr) {
        // Recoil and the firing pose hang on the gun's own signal, so they follow a shot that was
        // really fired and not just a pressed trigger.
        weapon_handler->fired.connect(
            [this](WeaponData* weapon, Vector2 /*origin*/, Vector2 direction) {
                aiming.kick(weapon, direction);
                sprites.start_fire_pose();
            },
            this);
    }
    if (Events* events = Services::of(this).events()) {
        events->continue_used.connect([this](int at) { life.on_continue_used(at); }, this);
        events->melee_performed.connect(
            [this](int at, Vector2 position) { sprites.on_melee_performed(at, position); }, this);
    }
    // legs_sprite is read after find_parts has run and may still be null.
    if (sprites.legs_sprite != nullptr) {
        sprites.legs_sprite->animation_finished.connect([this] { sprites.on_legs_finished(); },
                                                        this);
    }

    // Only the authority announces the spawn, so other peers do not announce it a second time. It
    // comes after the connections above, so a listener receives a player whose signals are already
    // wired.
    if (Role::of(this).is_authority()) {
        if (Events* events = Services::of(this).events()) events->player_spawned.emit(this);
    }
    net_sync.start();
}

void Player::_physics_process(double delta) {
    step(delta);
}

// --- the fixed step ---------------------------------------------------------------------------

void Player::step(double delta, bool replay) {
    // Both flags go up before any part runs and come down at the end, so an early return added in
    // between would leave the gun muted or the player marked as replaying in the next live step.
    replaying = replay;
    if (weapon_handler != nullptr) weapon_handler->muted = replay;

    // The knife goes first: it silences the gun in the very step in which it strikes.
    if (knife != nullptr) knife->step(delta, replay);
    // The state machine runs between begin_step and end_move, so the velocity a state sets is part
    // of this step's movement.
    movement.begin_step(delta);
    if (machine != nullptr) machine->physics_update(delta);
    movement.end_move();

    // Aim is updated after the move and before the shot, so the shot leaves from the new position
    // in the new direction. return_gun follows fire, so a kick from this step starts to settle in
    // the same step.
    aiming.update(delta);
    aiming.fire();
    life.update_invincibility(delta);
    aiming.return_gun(delta);
    // Sprite time advances in replays too, while the pictures are refreshed in live steps only.
    sprites.advance(delta);
    if (!replay) sprites.update();

    // The gun's timers run after its shot of this step, the thrower after the gun.
    if (weapon_handler != nullptr) {
        weapon_handler->advance(delta);
        // Unmuted only after advance, so that the gun's timers also run silently in a replay.
        weapon_handler->muted = false;
    }
    if (grenade_thrower != nullptr) grenade_thrower->step(delta, replay);
    replaying = false;
}

// Any size of direction is reduced to its sign, -5 to -1, and 0 keeps the present facing.
void Player::set_facing(int direction) {
    if (direction == 0) return;
    const int sign = direction > 0 ? 1 : -1;
    if (sign == facing) return;
    facing = sign;
    if (visual != nullptr) {
        const Vector2 s = visual->scale();
        // The absolute value drops the old mirroring before the new sign is applied: turning right
        // from a scale of -1.5 gives 1.5. Multiplying by the raw scale would leave the figure
        // mirrored.
        visual->set_scale(Vector2(static_cast<float>(facing) * std::fabs(s.x), s.y));
    }
}

// --- prediction on an online client -----------------------------------------------------------

bool Player::is_predicted() const {
    return prediction.is_valid();
}

// 0 stands for having no input source.
uint32_t Player::net_input_frame() const {
    return input != nullptr ? input->current_frame() : 0;
}

Dictionary Player::capture_net_state() const {
    return net_sync.capture().to_dictionary();
}

// Writes the same captured state as capture_net_state, but straight from its typed form without
// building a dictionary.
void Player::write_net_state(ValueWriter& out, bool inputs_guessed) const {
    write_typed_state(out, net_sync.capture(), inputs_guessed);
}

// Both sides pass through the same conversion, so a field lacking in either is compared by its
// default value. No list of rejected fields is requested here; the warning belongs to
// apply_net_state.
bool Player::net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                               double tolerance) {
    return net_sync.matches(PlayerNetState::from_dictionary(predicted),
                            PlayerNetState::from_dictionary(authoritative), tolerance);
}

bool Player::net_state_overridden(const Dictionary& predicted, const Dictionary& authoritative) {
    return net_sync.overridden(PlayerNetState::from_dictionary(predicted),
                               PlayerNetState::from_dictionary(authoritative));
}

// A faulty field does not discard the state: the fields that were read are applied together with
// defaults for the rest, and the warning names what was rejected.
void Player::apply_net_state(const Dictionary& state) {
    std::string rejected;
    const PlayerNetState typed = PlayerNetState::from_dictionary(state, &rejected);
    if (!rejected.empty()) {
        Log::warning("Player: the server's state lacks or mistypes %s; defaults are used",
                     rejected.c_str());
    }
    net_sync.apply(typed);
}

void Player::replay_step(PlayerInput& replay_input, double delta) {
    net_sync.replay_step(replay_input, delta);
}

void Player::net_acknowledged(const std::vector<PredictionEntry>& pending) {
    net_sync.acknowledged(pending);
}

}  // namespace tarvik
