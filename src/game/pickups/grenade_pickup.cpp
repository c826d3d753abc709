/*
 * Credits grenades to the slot of the touching player; returning true every time makes the base
 * report the amount and remove the pickup on first touch.
 */
#include "game/pickups/grenade_pickup.h"

#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

void GrenadePickup::bind(ClassBuilder<GrenadePickup>& b) {
    b.property("amount", &GrenadePickup::amount);
}

bool GrenadePickup::_apply(Player& player) {
    if (GameState* state = Services::of(this).game_state())
        state->add_grenades(amount, player.slot);
    return true;
}

}  // namespace tarvik
