/*
 * Waits on the ground for input, with gravity, jumping and falling handled first by ground_step().
 */
#include "game/player/states/player_idle.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerIdle::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::STANDING);
        p->sprites.play_legs("idle");
    }
}

void PlayerIdle::physics_update(double delta) {
    Player* p = player();
    // Passing run_speed lets a new direction move the body in this step, before Run is entered.
    if (p == nullptr || ground_step(delta, p->movement.run_speed)) return;
    if (p->movement.wants_low_stance()) {
        go(lacks_direction() ? "Prone" : "CrouchWalk");
    } else if (has_direction()) {
        go("Run");
    }
}

}  // namespace tarvik
