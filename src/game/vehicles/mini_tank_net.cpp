// The tank's side of an online client's prediction while its own player drives it: the state
// it captures each step, the comparison with the server's, and silent application and replay.
#include <memory>

#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

namespace {

int64_t shot_index(const Dictionary& state, const char* handler) {
    return state.get(handler, Dictionary()).to_dictionary().get("shot_index", int64_t{0}).to_int();
}

}  // namespace

uint32_t MiniTank::net_input_frame() const {
    const Player* p = driver();
    return p != nullptr && p->input != nullptr ? p->input->current_frame() : 0;
}

Dictionary MiniTank::capture_net_state() const {
    Dictionary state;
    state.set("position", global_position());
    state.set("velocity", velocity());
    state.set("on_floor", is_on_floor());
    state.set("state", machine != nullptr ? machine->current_name() : std::string());
    state.set("facing", int64_t{facing});
    state.set("cannon_angle", cannon_angle);
    state.set("aim_detent", aim_detent);
    state.set("coyote", coyote_timer.seconds_left());
    state.set("jump_buffer", jump_buffer_timer.seconds_left());
    state.set("drop", drop_timer.seconds_left());
    state.set("jump_cut_done", jump_cut_done);
    state.set("collision_mask", static_cast<int64_t>(collision_mask()));
    state.set("cannon",
              cannon_handler != nullptr ? cannon_handler->capture_net_state() : Dictionary());
    state.set("lob", lob_handler != nullptr ? lob_handler->capture_net_state() : Dictionary());
    return state;
}

bool MiniTank::net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                                 double tolerance) {
    const Vector2 mine = predicted.get("position", Vector2()).to_vector2();
    const Vector2 theirs = authoritative.get("position", Vector2()).to_vector2();
    return mine.distance_to(theirs) <= static_cast<float>(tolerance) &&
           predicted.get("state", std::string()).to_string() ==
               authoritative.get("state", std::string()).to_string() &&
           shot_index(predicted, "cannon") == shot_index(authoritative, "cannon") &&
           shot_index(predicted, "lob") == shot_index(authoritative, "lob");
}

void MiniTank::apply_net_state(const Dictionary& state) {
    set_collision_mask(static_cast<uint32_t>(
        state.get("collision_mask", static_cast<int64_t>(collision_mask())).to_int()));
    set_global_position(state.get("position", global_position()).to_vector2());
    PredictionComponent::restore_floor_contact(*this, state.get("on_floor", false).to_bool());
    set_velocity(state.get("velocity", velocity()).to_vector2());
    set_facing(static_cast<int>(state.get("facing", int64_t{0}).to_int()));
    cannon_angle = state.get("cannon_angle", cannon_angle).to_float();
    if (cannon != nullptr) cannon->set_rotation(static_cast<float>(cannon_angle));
    aim_detent = state.get("aim_detent", aim_detent).to_bool();
    coyote_timer.set_seconds_left(state.get("coyote", 0.0).to_float());
    jump_buffer_timer.set_seconds_left(state.get("jump_buffer", 0.0).to_float());
    drop_timer.set_seconds_left(state.get("drop", 0.0).to_float());
    jump_cut_done = state.get("jump_cut_done", jump_cut_done).to_bool();
    // A state without a gun's entry leaves that gun as it is rather than unarmed.
    if (cannon_handler != nullptr && state.has("cannon")) {
        cannon_handler->apply_net_state(state.get("cannon").to_dictionary());
    }
    if (lob_handler != nullptr && state.has("lob")) {
        lob_handler->apply_net_state(state.get("lob").to_dictionary());
    }
    sync_driver();
}

void MiniTank::replay_step(PlayerInput& replay_input, double delta) {
    Player* p = driver();
    if (p == nullptr) return;
    // The replay input stands in for the driver's live one for this one step.
    std::shared_ptr<PlayerInput> live = p->input;
    p->input = std::shared_ptr<PlayerInput>(std::shared_ptr<void>(), &replay_input);
    step(delta, true);
    p->input = live;
}

}  // namespace tarvik
