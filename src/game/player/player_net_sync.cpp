/*
 * Turns the soldier into a typed state and back, and judges the server's states against the
 * client's own. Capturing and applying reach through the body's parts, such as movement, aiming,
 * life and the weapon handler, and have to agree on what each field means. The comparison records
 * whether the server's push count moved, and the override test reads that record, so for one
 * acknowledgement the comparison comes first. Applying raises the body's replaying flag for its
 * duration, while a replay swaps the body's input for a single step. The camera frame is looked up
 * at each use, and its part is skipped when there is none.
 */
#include "game/player/player_net_sync.h"

#include <memory>
#include <string>

#include "engine/scene/scene_graph.h"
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

// Null covers both a body outside a scene graph and a graph in which no frame is found, so callers
// need one check.
CameraFrame* frame_of(const Player& body) {
    const SceneGraph* tree = body.graph();
    return tree != nullptr ? CameraFrame::find(*tree) : nullptr;
}

}  // namespace

void PlayerNetSync::start() {
    const Role role = Role::of(&_body);
    if (role.is_authority() || _body.slot != role.local_slot || _body.prediction) return;
    _body.prediction = PredictionComponent::attach(_body, _body.visual);
}

PlayerNetState PlayerNetSync::capture() const {
    const Player& body = _body;
    const StateMachine* machine = body.machine;
    PlayerNetState state;
    state.position = body.global_position();
    state.velocity = body.velocity();
    state.on_floor = body.is_on_floor();
    state.state_name = machine != nullptr ? machine->current_name() : std::string();
    const PlayerJump* jump = machine != nullptr ? _jump.get(*machine, "Jump") : nullptr;
    // Without a machine or a Jump node the cut counts as not done.
    state.cut_done = jump != nullptr && jump->cut_done;
    const PlayerDead* dead =
        machine != nullptr ? _dead.get(*machine, PlayerNetState::DEAD) : nullptr;
    state.death_type = dead != nullptr ? dead->damage_type : Damage::Type::BULLET;
    state.coyote = body.movement.coyote_timer();
    state.jump_buffer = body.movement.jump_buffer_timer();
    state.drop = body.movement.drop_timer();
    state.mask = body.collision_mask();
    state.stance = static_cast<int>(body.stance);
    state.air_jumps = body.movement.air_jumps_left();
    state.armor = body.armor;
    state.facing = body.facing;
    state.aim_raw = body.aiming.raw_angle();
    // A time left over on the timer is ignored once the flag is off, so a positive value in the
    // state means invincible now.
    state.invincible = body.is_invincible ? body.life.invincible_timer() : 0.0;
    state.input_enabled = body.input_enabled;
    // A body whose physics processing is off counts as driving; replay_step uses the same test to
    // do nothing.
    state.driving = !body.is_physics_processing();
    state.frame_clamps = body.frame_clamps;
    if (body.weapon_handler != nullptr) state.gun = body.weapon_handler->capture_net_state();
    return state;
}

bool PlayerNetSync::matches(const PlayerNetState& predicted, const PlayerNetState& authoritative,
                            double tolerance) {
    // Compared before it is overwritten on the next line; swapped, the two would be equal and the
    // flag never set.
    _clamped_since_ack = authoritative.frame_clamps != _acked_frame_clamps;
    _acked_frame_clamps = authoritative.frame_clamps;

    const bool same_weapon = predicted.gun.weapon_path == authoritative.gun.weapon_path &&
                             predicted.gun.ammo == authoritative.gun.ammo &&
                             predicted.gun.shot_index == authoritative.gun.shot_index;
    // Seated in the tank the body stands still; the tank carries the motion.
    if (predicted.driving && authoritative.driving) return same_weapon;
    // The state's name has to agree as well as the place: a jump predicted where the server still
    // runs is a mismatch even at the same position.
    return same_weapon && predicted.state_name == authoritative.state_name &&
           predicted.frame_clamps == authoritative.frame_clamps &&
           predicted.position.distance_to(authoritative.position) <= static_cast<float>(tolerance);
}

bool PlayerNetSync::overridden(const PlayerNetState& predicted,
                               const PlayerNetState& authoritative) const {
    // The last term catches a push that both sides counted. If the previous acknowledgement said 2
    // and both states now say 3, the counts are equal, yet the flag still marks a server decision.
    return predicted.is_dead() || authoritative.is_dead() ||
           predicted.driving != authoritative.driving ||
           authoritative.invincible > predicted.invincible + INVINCIBILITY_SLACK ||
           predicted.gun.weapon_path != authoritative.gun.weapon_path ||
           authoritative.gun.ammo > predicted.gun.ammo ||
           authoritative.gun.suppressed > predicted.gun.suppressed + SUPPRESSION_SLACK ||
           predicted.frame_clamps != authoritative.frame_clamps || _clamped_since_ack;
}

void PlayerNetSync::apply(const PlayerNetState& state) {
    Player& body = _body;
    StateMachine* machine = body.machine;
    const bool was_replaying = body.replaying;
    // Raised before kill, respawn and the transition, since those run as part of applying a state
    // and not as new events; the movement code, for one, plays no jump sound while it is set.
    body.replaying = true;

    const bool dead = state.is_dead();
    if (dead && body.is_alive()) {
        body.kill(state.death_type);
    } else if (!dead && !body.is_alive()) {
        // Respawning covers the way back to life only. The position is set again below, together
        // with the mask and floor contact, for living and dead alike.
        body.respawn(state.position);
    }
    const std::string& name = state.state_name;
    if (!dead && machine != nullptr && machine->current() != nullptr &&
        machine->current_name() != name && !name.empty()) {
        machine->transition_to(name);
    }
    if (auto* jump = machine != nullptr ? machine->get_node_as<PlayerJump>("Jump") : nullptr) {
        jump->cut_done = state.cut_done;
    }
    body.stances.apply(static_cast<Player::Stance>(state.stance));
    body.life.set_armor(state.armor);
    body.life.refresh_shield();

    body.set_collision_mask(state.mask);
    body.set_global_position(state.position);
    // Needs the mask and position above in place, and comes before the velocity so that the
    // captured one has the last word.
    PredictionComponent::restore_floor_contact(body, state.on_floor);
    body.set_velocity(state.velocity);

    // The drop time belongs with the mask set above: when a state has ONE_WAY cleared, it is the
    // end of this timer in begin_step that gives it back.
    body.movement.restore(state.coyote, state.jump_buffer, state.drop, state.air_jumps);

    body.set_facing(state.facing);
    body.aiming.set_raw_angle(state.aim_raw);
    // Death is passed along with the time, because a time of 0 alone does not tell a vulnerable
    // soldier from a dead one.
    body.life.restore_invincibility(state.invincible, dead);

    body.input_enabled = state.input_enabled;
    body.frame_clamps = state.frame_clamps;

    CameraFrame* frame = frame_of(body);
    if (!Role::of(&body).is_authority() && frame != nullptr) frame->restart_prediction();
    // The weapon is restored while the replaying flag is still up, so the flag must not be put
    // back before this line.
    if (body.weapon_handler != nullptr) body.weapon_handler->apply_net_state(state.gun);
    body.replaying = was_replaying;
}

void PlayerNetSync::replay_step(PlayerInput& replay_input, double delta) {
    // Seated in the tank the body does not step; the tank replays instead.
    if (!_body.is_physics_processing()) return;
    // The replay input stands in for the live one for this call only.
    std::shared_ptr<PlayerInput> live = _body.input;
    // Shares no ownership: replay_input belongs to the caller and has to outlive the step. The
    // live input is put back right after it.
    _body.input = std::shared_ptr<PlayerInput>(std::shared_ptr<void>(), &replay_input);
    _body.step(delta, true);
    _body.input = live;
    if (CameraFrame* frame = frame_of(_body)) {
        // Predict first, clamp second: the body is held to the frame that results from its own new
        // x.
        frame->predict_step(_body.global_position().x);
        frame->clamp_body(&_body);
    }
}

void PlayerNetSync::acknowledged(const std::vector<PredictionEntry>& pending) {
    CameraFrame* frame = frame_of(_body);
    if (frame == nullptr) return;
    std::vector<double> xs;
    xs.reserve(pending.size());
    for (const PredictionEntry& entry : pending) {
        // One x per pending state, oldest or newest as the caller ordered them; a missing position
        // counts as 0 to keep the places aligned.
        xs.push_back(PredictedBody::position_of(entry.state).value_or(Vector2()).x);
    }
    frame->resync_prediction(xs);
}

}  // namespace tarvik
