#include "game/player/states/player_prone.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerProne::enter(const Dictionary& /*msg*/) {
    if (Player* p = player()) {
        p->set_stance(Player::Stance::PRONE);
        p->play_legs("prone");
    }
}

void PlayerProne::physics_update(double delta) {
    Player* p = player();
    if (p == nullptr || ground_step(delta, 0.0)) return;
    if (!p->wants_low_stance()) {
        if (p->can_take_stance(Player::Stance::STANDING)) land();
    } else if (has_direction() && p->can_take_stance(Player::Stance::CROUCHING)) {
        go("CrouchWalk");
    }
}

}  // namespace tarvik
