/*
 * Runs until ground_step() or the input picks another state.
 */
#include "game/player/states/player_run.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerRun::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::STANDING);
        p->sprites.play_legs("run");
    }
}

void PlayerRun::physics_update(double delta) {
    Player* p = player();
    if (p == nullptr || ground_step(delta, p->movement.run_speed)) return;
    // Tested before the direction: with both changed at once, CrouchWalk is entered first and
    // moves on to Prone in its own step.
    if (p->movement.wants_low_stance()) {
        go("CrouchWalk");
    } else if (lacks_direction()) {
        go("Idle");
    }
}

}  // namespace tarvik
