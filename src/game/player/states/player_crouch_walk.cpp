#include "game/player/states/player_crouch_walk.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerCrouchWalk::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::CROUCHING);
        p->sprites.play_legs("crouch_walk");
    }
}

void PlayerCrouchWalk::physics_update(double delta) {
    Player* p = player();
    if (p == nullptr || ground_step(delta, p->movement.crouch_speed)) return;
    if (!p->movement.wants_low_stance()) {
        // Under a low ceiling the body stays crouched until it can stand.
        if (p->stances.can_take(Player::Stance::STANDING)) land();
    } else if (lacks_direction()) {
        go("Prone");
    }
}

}  // namespace tarvik
