/*
 * Adds armour to the touching player and announces it; when add_armor refuses, false leaves the
 * pickup lying there, without an announcement, for a later touch.
 */
#include "game/pickups/armor_pickup.h"

#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void ArmorPickup::bind(ClassBuilder<ArmorPickup>& b) {
    b.property("amount", &ArmorPickup::amount);
}

bool ArmorPickup::_apply(Player& player) {
    if (!player.life.add_armor(amount)) return false;
    if (Events* events = Services::of(this).events()) events->announce.emit(ANNOUNCEMENT);
    return true;
}

}  // namespace tarvik
