// The tank's side of an online client's prediction while its own player drives it: the state
// it captures each step, the comparison with the server's, and silent application and replay.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/core/state_machine.h"
#include "game/player/player.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

// Gives 0 when there is no driver or the driver has no input.
uint32_t MiniTank::net_input_frame() const {
    const Player* p = driver();
    return p != nullptr && p->input != nullptr ? p->input->current_frame() : 0;
}

// Holds what apply_state needs to resume from this step: timers as seconds left, and the collision
// mask, because a drop-through may be under way. A missing gun leaves its entry unset.
TankNetState MiniTank::capture_state() const {
    TankNetState state;
    state.position = global_position();
    state.velocity = velocity();
    state.on_floor = is_on_floor();
    state.state_name = machine != nullptr ? machine->current_name() : std::string();
    state.facing = facing;
    state.cannon_angle = cannon_angle;
    state.aim_detent = aim_detent;
    state.coyote = coyote_timer.seconds_left();
    state.jump_buffer = jump_buffer_timer.seconds_left();
    state.drop = drop_timer.seconds_left();
    state.jump_cut_done = jump_cut_done;
    state.collision_mask = collision_mask();
    if (cannon_handler != nullptr) state.cannon = cannon_handler->capture_net_state();
    if (lob_handler != nullptr) state.lob = lob_handler->capture_net_state();
    return state;
}

// Compares only the position, the state name and both guns' shot indices; velocity, timers and aim
// are not checked. The distance is inclusive: with a tolerance of 2, an error of (1, 1) is about
// 1.41 and passes, while (2, 1) is about 2.24 and fails.
bool MiniTank::state_matches(const TankNetState& predicted, const TankNetState& authoritative,
                             double tolerance) const {
    return predicted.position.distance_to(authoritative.position) <=
               static_cast<float>(tolerance) &&
           predicted.state_name == authoritative.state_name &&
           TankNetState::shot_index_of(predicted.cannon) ==
               TankNetState::shot_index_of(authoritative.cannon) &&
           TankNetState::shot_index_of(predicted.lob) ==
               TankNetState::shot_index_of(authoritative.lob);
}

void MiniTank::apply_state(const TankNetState& state) {
    set_collision_mask(state.collision_mask);
    set_global_position(state.position);
    PredictionComponent::restore_floor_contact(*this, state.on_floor);
    // Set after the floor contact is restored, so the captured velocity is the one that remains.
    set_velocity(state.velocity);
    set_facing(state.facing);
    // Written directly instead of through aim_cannon, whose stop at level would interfere, so the
    // barrel node has to be turned by hand.
    cannon_angle = state.cannon_angle;
    if (cannon != nullptr) cannon->set_rotation(static_cast<float>(cannon_angle));
    aim_detent = state.aim_detent;
    coyote_timer.set_seconds_left(state.coyote);
    jump_buffer_timer.set_seconds_left(state.jump_buffer);
    drop_timer.set_seconds_left(state.drop);
    jump_cut_done = state.jump_cut_done;
    // A state without a gun's entry leaves that gun as it is rather than unarmed.
    if (cannon_handler != nullptr && state.cannon) cannon_handler->apply_net_state(*state.cannon);
    if (lob_handler != nullptr && state.lob) lob_handler->apply_net_state(*state.lob);
    // The hidden driver has to follow the corrected tank to its new place.
    sync_driver();
}

Dictionary MiniTank::capture_net_state() const {
    return capture_state().to_dictionary();
}

void MiniTank::write_net_state(ValueWriter& out, bool inputs_guessed) const {
    write_typed_state(out, capture_state(), inputs_guessed);
}

// Unlike apply_net_state, this does not ask which fields were rejected, so a faulty state is
// compared without a warning.
bool MiniTank::net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                                 double tolerance) {
    return state_matches(TankNetState::from_dictionary(predicted),
                         TankNetState::from_dictionary(authoritative), tolerance);
}

// A faulty state is still applied after the warning, with defaults in the rejected fields.
void MiniTank::apply_net_state(const Dictionary& state) {
    std::string rejected;
    const TankNetState typed = TankNetState::from_dictionary(state, &rejected);
    if (!rejected.empty()) {
        Log::warning("MiniTank: the server's state lacks or mistypes %s; defaults are used",
                     rejected.c_str());
    }
    apply_state(typed);
}

// Does nothing without a driver, since the step reads its input through the player.
void MiniTank::replay_step(PlayerInput& replay_input, double delta) {
    Player* p = driver();
    if (p == nullptr) return;
    // The replay input stands in for the driver's live one for this one step.
    std::shared_ptr<PlayerInput> live = p->input;
    // An aliasing pointer with an empty owner: it points at replay_input without owning it, so
    // dropping it deletes nothing.
    p->input = std::shared_ptr<PlayerInput>(std::shared_ptr<void>(), &replay_input);
    step(delta, true);
    // The live input must be back before returning, because the borrowed pointer does not keep the
    // caller's object alive.
    p->input = live;
}

}  // namespace tarvik
