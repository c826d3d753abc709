/*
 * Holds the body flat and leaves only for a stance that fits the headroom.
 */
#include "game/player/states/player_prone.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerProne::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::PRONE);
        p->sprites.play_legs("prone");
    }
}

void PlayerProne::physics_update(double delta) {
    Player* p = player();
    if (p == nullptr || ground_step(delta, 0.0)) return;
    if (!p->movement.wants_low_stance()) {
        if (p->stances.can_take(Player::Stance::STANDING)) land();
    } else if (has_direction() && p->stances.can_take(Player::Stance::CROUCHING)) {
        go("CrouchWalk");
    }
}

}  // namespace tarvik
