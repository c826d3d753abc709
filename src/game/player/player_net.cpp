// The soldier's side of an online client's prediction: the state it captures each step, how it
// compares a prediction with the server's state and tells a server decision from a
// misprediction, how it takes the server's state silently and replays a step.
#include <cmath>
#include <memory>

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

constexpr const char* DEAD = "Dead";
/// s: a server invincibility this much longer than the prediction was granted by the server.
constexpr double INVINCIBILITY_SLACK = 0.05;
/// s: the same for suppressed fire.
constexpr double SUPPRESSION_SLACK = 0.001;

std::string text(const Dictionary& state, const char* key) {
    return state.get(key, std::string()).to_string();
}

int64_t integer(const Dictionary& state, const char* key, int64_t fallback = 0) {
    return state.get(key, fallback).to_int();
}

double real(const Dictionary& state, const char* key, double fallback = 0.0) {
    return state.get(key, fallback).to_float();
}

bool flag(const Dictionary& state, const char* key, bool fallback = false) {
    return state.get(key, fallback).to_bool();
}

Vector2 vec(const Dictionary& state, const char* key, Vector2 fallback) {
    return state.get(key, fallback).to_vector2();
}

}  // namespace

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

Dictionary Player::capture_net_state() const {
    Dictionary state;
    state.set("position", global_position());
    state.set("velocity", velocity());
    state.set("on_floor", is_on_floor());
    state.set("state", machine != nullptr ? machine->current_name() : std::string());
    const PlayerJump* jump_state =
        machine != nullptr ? machine->get_node_as<PlayerJump>("Jump") : nullptr;
    state.set("cut_done", jump_state != nullptr && jump_state->cut_done);
    const PlayerDead* dead = machine != nullptr ? machine->get_node_as<PlayerDead>(DEAD) : nullptr;
    state.set("death_type",
              static_cast<int64_t>(dead != nullptr ? dead->damage_type : Damage::Type::BULLET));
    state.set("coyote", coyote_timer());
    state.set("jump_buffer", jump_buffer_timer());
    state.set("drop", drop_timer());
    state.set("mask", static_cast<int64_t>(collision_mask()));
    state.set("stance", static_cast<int64_t>(stance));
    state.set("air_jumps", int64_t{_air_jumps_left});
    state.set("armor", int64_t{armor});
    state.set("facing", int64_t{facing});
    state.set("aim_raw", _aim_raw_angle);
    state.set("invincible", is_invincible ? invincible_timer() : 0.0);
    state.set("input_enabled", input_enabled);
    state.set("driving", !is_physics_processing());
    state.set("frame_clamps", int64_t{frame_clamps});
    if (weapon_handler != nullptr) {
        for (const auto& [key, value] : weapon_handler->capture_net_state()) state.set(key, value);
    }
    return state;
}

bool Player::net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                               double tolerance) {
    const int64_t server_clamps = integer(authoritative, "frame_clamps");
    _clamped_since_ack = server_clamps != _acked_frame_clamps;
    _acked_frame_clamps = static_cast<int>(server_clamps);

    const bool same_weapon =
        text(predicted, "weapon") == text(authoritative, "weapon") &&
        integer(predicted, "ammo") == integer(authoritative, "ammo") &&
        integer(predicted, "shot_index") == integer(authoritative, "shot_index");
    // Seated in the tank the body stands still; the tank carries the motion.
    if (flag(predicted, "driving") && flag(authoritative, "driving")) return same_weapon;
    const Vector2 mine = vec(predicted, "position", {});
    const Vector2 theirs = vec(authoritative, "position", {});
    return same_weapon && text(predicted, "state") == text(authoritative, "state") &&
           integer(predicted, "frame_clamps") == server_clamps &&
           mine.distance_to(theirs) <= static_cast<float>(tolerance);
}

bool Player::net_state_overridden(const Dictionary& predicted, const Dictionary& authoritative) {
    return text(predicted, "state") == DEAD || text(authoritative, "state") == DEAD ||
           flag(predicted, "driving") != flag(authoritative, "driving") ||
           real(authoritative, "invincible") >
               real(predicted, "invincible") + INVINCIBILITY_SLACK ||
           text(predicted, "weapon") != text(authoritative, "weapon") ||
           integer(authoritative, "ammo") > integer(predicted, "ammo") ||
           real(authoritative, "suppressed") > real(predicted, "suppressed") + SUPPRESSION_SLACK ||
           integer(predicted, "frame_clamps") != integer(authoritative, "frame_clamps") ||
           _clamped_since_ack;
}

void Player::apply_net_state(const Dictionary& state) {
    const bool was_replaying = replaying;
    replaying = true;

    const bool dead = text(state, "state") == DEAD;
    const Vector2 position = vec(state, "position", global_position());
    if (dead && is_alive()) {
        kill(static_cast<Damage::Type>(integer(state, "death_type")));
    } else if (!dead && !is_alive()) {
        respawn(position);
    }
    const std::string name = text(state, "state");
    if (!dead && machine != nullptr && machine->current() != nullptr &&
        machine->current_name() != name && !name.empty()) {
        machine->transition_to(name);
    }
    if (auto* jump = machine != nullptr ? machine->get_node_as<PlayerJump>("Jump") : nullptr) {
        jump->cut_done = flag(state, "cut_done", jump->cut_done);
    }
    apply_stance(static_cast<Stance>(std::clamp<int64_t>(integer(state, "stance"), 0, 2)));
    _air_jumps_left = static_cast<int>(integer(state, "air_jumps", _air_jumps_left));
    set_armor(static_cast<int>(integer(state, "armor", armor)));
    refresh_shield();

    set_collision_mask(static_cast<uint32_t>(integer(state, "mask", collision_mask())));
    set_global_position(position);
    PredictionComponent::restore_floor_contact(*this, flag(state, "on_floor"));
    set_velocity(vec(state, "velocity", velocity()));

    _coyote_timer.set_seconds_left(real(state, "coyote"));
    _jump_buffer_timer.set_seconds_left(real(state, "jump_buffer"));
    _drop_timer.set_seconds_left(real(state, "drop"));

    set_facing(static_cast<int>(integer(state, "facing", facing)));
    _aim_raw_angle = real(state, "aim_raw", _aim_raw_angle);

    const double invincible_left = real(state, "invincible");
    is_invincible = invincible_left > 0.0;
    if (is_invincible) {
        _invincible_timer.set_seconds_left(invincible_left);
    } else {
        _invincible_timer.stop();
    }
    if (hurtbox != nullptr) hurtbox->set_enabled(!dead && !is_invincible);
    if (!dead && !is_invincible && visual != nullptr) visual->show();

    input_enabled = flag(state, "input_enabled", input_enabled);
    frame_clamps = static_cast<int>(integer(state, "frame_clamps", frame_clamps));

    SceneGraph* tree = graph();
    if (!Role::of(this).is_authority() && tree != nullptr) {
        if (CameraFrame* frame = CameraFrame::find(*tree)) frame->restart_prediction();
    }
    if (weapon_handler != nullptr) weapon_handler->apply_net_state(state);
    replaying = was_replaying;
}

void Player::replay_step(PlayerInput& replay_input, double delta) {
    // Seated in the tank the body does not step; the tank replays instead.
    if (!is_physics_processing()) return;
    // The replay input stands in for the live one for this call only.
    std::shared_ptr<PlayerInput> live = input;
    input = std::shared_ptr<PlayerInput>(std::shared_ptr<void>(), &replay_input);
    step(delta, true);
    input = live;
    SceneGraph* tree = graph();
    if (CameraFrame* frame = tree != nullptr ? CameraFrame::find(*tree) : nullptr) {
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
        xs.push_back(vec(entry.state, "position", {}).x);
    }
    frame->resync_prediction(xs);
}

}  // namespace tarvik
