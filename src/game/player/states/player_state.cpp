/*
 * Shares the movement step among the states. Each step applies gravity, steers, tries a jump and
 * then slides, and its result tells the calling state whether to stop. A state must return on
 * true, or it could request a second transition.
 */
#include "game/player/states/player_state.h"

#include <cmath>

#include "game/core/state_machine.h"
#include "game/player/player.h"

namespace tarvik {

Player* PlayerState::player() const {
    return dynamic_cast<Player*>(actor());
}

void PlayerState::go(const std::string& state_name) {
    if (StateMachine* m = machine()) m->transition_to(state_name);
}

bool PlayerState::has_direction() const {
    const Player* p = player();
    return p != nullptr && std::fabs(p->movement.move_axis()) > AXIS_THRESHOLD;
}

// Not the exact opposite of has_direction(): at the threshold itself both are false, so neither
// triggers a change. A missing player counts as no direction.
bool PlayerState::lacks_direction() const {
    const Player* p = player();
    return p == nullptr || std::fabs(p->movement.move_axis()) < AXIS_THRESHOLD;
}

bool PlayerState::ground_step(double delta, double speed) {
    Player* p = player();
    if (p == nullptr) return true;
    p->movement.apply_gravity(delta);
    p->movement.move_horizontally(speed, delta, p->movement.ground_acceleration);
    const bool jumped = p->movement.try_start_jump();
    p->move_and_slide();
    // Checked before the floor, since a body that has just jumped is normally off it and would go
    // to Fall instead.
    if (jumped) {
        go("Jump");
        return true;
    }
    if (!p->is_on_floor()) {
        go("Fall");
        return true;
    }
    return false;
}

bool PlayerState::air_step(double delta) {
    Player* p = player();
    if (p == nullptr) return true;
    p->movement.apply_gravity(delta);
    p->movement.move_horizontally(p->movement.run_speed, delta, p->movement.air_acceleration);
    // The ground jump comes first so coyote time never spends the air jump.
    const bool jumped = p->movement.try_start_jump() || p->movement.try_air_jump();
    p->move_and_slide();
    if (jumped) {
        go("Jump");
        return true;
    }
    // Read after the slide, so it reflects where this step ended.
    if (p->is_on_floor()) {
        land();
        return true;
    }
    return false;
}

void PlayerState::land() {
    const Player* p = player();
    if (p == nullptr) return;
    if (p->movement.wants_low_stance()) {
        // Picks the low state directly, so a landing does not pass through Idle or Run.
        go(lacks_direction() ? "Prone" : "CrouchWalk");
    } else {
        go(has_direction() ? "Run" : "Idle");
    }
}

}  // namespace tarvik
