// The soldier's side of an online client's prediction: the state it captures each step, how it
// compares a prediction with the server's state and tells a server decision from a
// misprediction, how it takes the server's state silently and replays a step.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/components/prediction_component.h"
#include "game/core/camera_frame.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"
#include "game/player/states/player_dead.h"
#include "game/player/states/player_jump.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

namespace {

/// s: a server invincibility this much longer than the prediction was granted by the server.
constexpr double INVINCIBILITY_SLACK = 0.05;
/// s: the same for suppressed fire.
constexpr double SUPPRESSION_SLACK = 0.001;

}  // namespace

// Attaches a prediction only on a client, for the soldier of the local slot, and only while none
// is attached, so a repeated call changes nothing.
void Player::_start_prediction() {
    const Role role = Role::of(this);
    if (role.is_authority() || slot != role.local_slot || prediction) return;
    prediction = PredictionComponent::attach(*this, visual);
}

bool Player::is_predicted() const {
    return prediction.is_valid();
}

uint32_t Player::net_input_frame() const {
    return input != nullptr ? input->current_frame() : 0;
}

// The comparisons and apply_state work from these fields, so a new one has to be considered in all
// of them. The driving flag is captured for the comparisons alone; apply_state does not write it
// back.
PlayerNetState Player::capture_state() const {
    PlayerNetState state;
    state.position = global_position();
    state.velocity = velocity();
    state.on_floor = is_on_floor();
    state.state_name = machine != nullptr ? machine->current_name() : std::string();
    const PlayerJump* jump_state =
        machine != nullptr ? machine->get_node_as<PlayerJump>("Jump") : nullptr;
    state.cut_done = jump_state != nullptr && jump_state->cut_done;
    const PlayerDead* dead =
        machine != nullptr ? machine->get_node_as<PlayerDead>(PlayerNetState::DEAD) : nullptr;
    // BULLET fills the field when there is no Dead node; apply_state reads it only for a dead
    // state.
    state.death_type = dead != nullptr ? dead->damage_type : Damage::Type::BULLET;
    state.coyote = coyote_timer();
    state.jump_buffer = jump_buffer_timer();
    state.drop = drop_timer();
    state.mask = collision_mask();
    state.stance = static_cast<int>(stance);
    state.air_jumps = _air_jumps_left;
    state.armor = armor;
    state.facing = facing;
    state.aim_raw = _aim_raw_angle;
    // The timer counts only while the flag is set, so 0 stands for not invincible and apply_state
    // can derive the flag from the time alone.
    state.invincible = is_invincible ? invincible_timer() : 0.0;
    state.input_enabled = input_enabled;
    state.driving = !is_physics_processing();
    state.frame_clamps = frame_clamps;
    if (weapon_handler != nullptr) state.gun = weapon_handler->capture_net_state();
    return state;
}

bool Player::state_matches(const PlayerNetState& predicted, const PlayerNetState& authoritative,
                           double tolerance) {
    // Both lines run before any return, so the count is noted even while driving. With 2
    // acknowledged, a server count of 3 sets the flag; the next state that still says 3 clears it.
    // state_overridden reads the flag, so for one acknowledgement this method has to run first.
    _clamped_since_ack = authoritative.frame_clamps != _acked_frame_clamps;
    _acked_frame_clamps = authoritative.frame_clamps;

    // Ammunition and shot index must agree exactly; the tolerance is for the position alone.
    const bool same_weapon = predicted.gun.weapon_path == authoritative.gun.weapon_path &&
                             predicted.gun.ammo == authoritative.gun.ammo &&
                             predicted.gun.shot_index == authoritative.gun.shot_index;
    // Seated in the tank the body stands still; the tank carries the motion.
    if (predicted.driving && authoritative.driving) return same_weapon;
    // The tolerance is inclusive: at 2 px a gap of exactly 2 still matches. Velocity, timers,
    // stance and armor are not compared here.
    return same_weapon && predicted.state_name == authoritative.state_name &&
           predicted.frame_clamps == authoritative.frame_clamps &&
           predicted.position.distance_to(authoritative.position) <= static_cast<float>(tolerance);
}

bool Player::state_overridden(const PlayerNetState& predicted,
                              const PlayerNetState& authoritative) const {
    // The time and ammunition tests are one-sided. A prediction of 1.00 s of invincibility against
    // 1.04 stays within the slack, while 1.06 is an override. Likewise 8 rounds on the server
    // against 7 predicted is an override, but 7 against 8 is not.
    return predicted.is_dead() || authoritative.is_dead() ||
           predicted.driving != authoritative.driving ||
           authoritative.invincible > predicted.invincible + INVINCIBILITY_SLACK ||
           predicted.gun.weapon_path != authoritative.gun.weapon_path ||
           authoritative.gun.ammo > predicted.gun.ammo ||
           authoritative.gun.suppressed > predicted.gun.suppressed + SUPPRESSION_SLACK ||
           predicted.frame_clamps != authoritative.frame_clamps || _clamped_since_ack;
}

void Player::apply_state(const PlayerNetState& state) {
    // The old value is kept because the call may come while a replay is already under way;
    // clearing the flag at the end would cut that one short.
    const bool was_replaying = replaying;
    replaying = true;

    const bool dead = state.is_dead();
    // Life comes first, and only on a change: a soldier already dead is not killed again. The
    // fields written further down then replace whatever kill or respawn set in them.
    if (dead && is_alive()) {
        kill(state.death_type);
    } else if (!dead && !is_alive()) {
        respawn(state.position);
    }
    const std::string& name = state.state_name;
    // A state already current is not entered a second time, and an empty name leaves the machine
    // where it is. For a dead soldier no transition is made here.
    if (!dead && machine != nullptr && machine->current() != nullptr &&
        machine->current_name() != name && !name.empty()) {
        machine->transition_to(name);
    }
    if (auto* jump = machine != nullptr ? machine->get_node_as<PlayerJump>("Jump") : nullptr) {
        // Written after the transition, so that entering the state cannot undo the captured value.
        jump->cut_done = state.cut_done;
    }
    apply_stance(static_cast<Stance>(state.stance));
    _air_jumps_left = state.air_jumps;
    set_armor(state.armor);
    refresh_shield();

    set_collision_mask(state.mask);
    set_global_position(state.position);
    // The contact is restored at the final mask and position, and the velocity follows it, so the
    // captured velocity is the one that stays.
    PredictionComponent::restore_floor_contact(*this, state.on_floor);
    set_velocity(state.velocity);

    _coyote_timer.set_seconds_left(state.coyote);
    _jump_buffer_timer.set_seconds_left(state.jump_buffer);
    _drop_timer.set_seconds_left(state.drop);

    set_facing(state.facing);
    _aim_raw_angle = state.aim_raw;

    is_invincible = state.invincible > 0.0;
    if (is_invincible) {
        _invincible_timer.set_seconds_left(state.invincible);
    } else {
        _invincible_timer.stop();
    }
    // Hits can land only on a living soldier without invincibility, so the hurtbox follows both
    // values just restored.
    if (hurtbox != nullptr) hurtbox->set_enabled(!dead && !is_invincible);
    if (!dead && !is_invincible && visual != nullptr) visual->show();

    input_enabled = state.input_enabled;
    frame_clamps = state.frame_clamps;

    SceneGraph* tree = graph();
    if (!Role::of(this).is_authority() && tree != nullptr) {
        if (CameraFrame* frame = CameraFrame::find(*tree)) frame->restart_prediction();
    }
    if (weapon_handler != nullptr) weapon_handler->apply_net_state(state.gun);
    // Each path through the method must reach this line; an early return added above would leave
    // the body silent.
    replaying = was_replaying;
}

Dictionary Player::capture_net_state() const {
    return capture_state().to_dictionary();
}

bool Player::net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                               double tolerance) {
    return state_matches(PlayerNetState::from_dictionary(predicted),
                         PlayerNetState::from_dictionary(authoritative), tolerance);
}

bool Player::net_state_overridden(const Dictionary& predicted, const Dictionary& authoritative) {
    return state_overridden(PlayerNetState::from_dictionary(predicted),
                            PlayerNetState::from_dictionary(authoritative));
}

void Player::apply_net_state(const Dictionary& state) {
    std::string rejected;
    // Fields that could not be read are named in the text, and the state is still applied with
    // defaults in their place.
    const PlayerNetState typed = PlayerNetState::from_dictionary(state, &rejected);
    if (!rejected.empty()) {
        Log::warning("Player: the server's state lacks or mistypes %s; defaults are used",
                     rejected.c_str());
    }
    apply_state(typed);
}

void Player::replay_step(PlayerInput& replay_input, double delta) {
    // Seated in the tank the body does not step; the tank replays instead.
    if (!is_physics_processing()) return;
    // The replay input stands in for the live one for this call only.
    std::shared_ptr<PlayerInput> live = input;
    // The empty owner makes this a pointer that does not own replay_input: nothing is deleted when
    // it goes, and a copy kept past the call would dangle. The local copy keeps the live input
    // alive meanwhile.
    input = std::shared_ptr<PlayerInput>(std::shared_ptr<void>(), &replay_input);
    step(delta, true);
    input = live;
    SceneGraph* tree = graph();
    if (CameraFrame* frame = tree != nullptr ? CameraFrame::find(*tree) : nullptr) {
        // The frame takes the x the step ended on before it clamps the body, so the clamp works on
        // the frame as predicted for this step.
        frame->predict_step(global_position().x);
        frame->clamp_body(this);
    }
}

void Player::net_acknowledged(const std::vector<PredictionEntry>& pending) {
    SceneGraph* tree = graph();
    CameraFrame* frame = tree != nullptr ? CameraFrame::find(*tree) : nullptr;
    if (frame == nullptr) return;
    std::vector<double> xs;
    xs.reserve(pending.size());
    for (const PredictionEntry& entry : pending) {
        // An entry without a position yields x 0 instead of being skipped, so the list keeps one
        // value per pending step, in order.
        xs.push_back(PredictedBody::position_of(entry.state).value_or(Vector2()).x);
    }
    frame->resync_prediction(xs);
}

}  // namespace tarvik
