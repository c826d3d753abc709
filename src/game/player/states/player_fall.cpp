/*
 * Stands the body up on entry, then leaves every step and the choice of next state to air_step().
 */
#include "game/player/states/player_fall.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerFall::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::STANDING);
        p->sprites.play_legs("fall");
    }
}

void PlayerFall::physics_update(double delta) {
    air_step(delta);
}

}  // namespace tarvik
