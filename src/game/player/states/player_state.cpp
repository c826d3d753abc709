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
    return p != nullptr && std::fabs(p->get_move_axis()) > AXIS_THRESHOLD;
}

bool PlayerState::lacks_direction() const {
    const Player* p = player();
    return p == nullptr || std::fabs(p->get_move_axis()) < AXIS_THRESHOLD;
}

bool PlayerState::ground_step(double delta, double speed) {
    Player* p = player();
    if (p == nullptr) return true;
    p->apply_gravity(delta);
    p->move_horizontally(speed, delta, p->ground_acceleration);
    const bool jumped = p->try_start_jump();
    p->move_and_slide();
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
    p->apply_gravity(delta);
    p->move_horizontally(p->run_speed, delta, p->air_acceleration);
    // The ground jump comes first so coyote time never spends the air jump.
    const bool jumped = p->try_start_jump() || p->try_air_jump();
    p->move_and_slide();
    if (jumped) {
        go("Jump");
        return true;
    }
    if (p->is_on_floor()) {
        land();
        return true;
    }
    return false;
}

void PlayerState::land() {
    const Player* p = player();
    if (p == nullptr) return;
    if (p->wants_low_stance()) {
        go(lacks_direction() ? "Prone" : "CrouchWalk");
    } else {
        go(has_direction() ? "Run" : "Idle");
    }
}

}  // namespace tarvik
